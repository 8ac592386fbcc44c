// The form record of the practice window.
#pragma once

#include "forms/form.h"

namespace forms {

// The practice window "模拟考试系统": question page, number labels, user data, countdown.
const FormRecord& PracticeWindowForm();

}  // namespace forms
