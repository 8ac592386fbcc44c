// The form record of the exam-entry window.
#pragma once

#include "forms/form.h"

namespace forms {

FormRecord ExamEntryForm();

}  // namespace forms
