// The form record of the question-bank editor window.
#pragma once

#include "platform/ui/form_record.h"

namespace forms {

platform::FormRecord BankEditorForm();

}  // namespace forms
