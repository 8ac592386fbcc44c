// The form record of the exam-entry window.
#pragma once

#include "platform/ui/form_record.h"

namespace forms {

platform::FormRecord ExamEntryForm();

}  // namespace forms
