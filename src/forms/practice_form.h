// The form record of the practice window.
#pragma once

#include "platform/ui/form_record.h"

namespace forms {

// The practice window "模拟考试系统": question page, number labels, user data, countdown.
const platform::FormRecord& PracticeWindowForm();

}  // namespace forms
