// A table of texts in memory and a writer of minimal Excel (BIFF) worksheet files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace db {

class XlsSheet {
 public:
  void Init();
  void Destroy();
  XlsSheet Clone() const;
};

}  // namespace db
