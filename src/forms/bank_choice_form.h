// The form record of the bank-choice window.
#pragma once

#include "forms/form.h"

namespace forms {

FormRecord BankChoiceForm();

}  // namespace forms
