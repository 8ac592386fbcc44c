// The form record of the question-bank editor window.
#pragma once

#include "forms/form.h"

namespace forms {

FormRecord BankEditorForm();

}  // namespace forms
