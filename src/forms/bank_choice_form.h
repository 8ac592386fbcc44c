// The form record of the bank-choice window.
#pragma once

#include "platform/ui/form_record.h"

namespace forms {

platform::FormRecord BankChoiceForm();

}  // namespace forms
