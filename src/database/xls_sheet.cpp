#include "database/xls_sheet.h"

namespace db {

void XlsSheet::Init() {}
void XlsSheet::Destroy() {}
XlsSheet XlsSheet::Clone() const { return *this; }

}  // namespace db
