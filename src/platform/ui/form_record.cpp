/*
 * Builds a control record from the fields most controls need by plain member assignment; every
 * other field keeps the default given in its declaration.
 */
#include "platform/ui/form_record.h"

namespace platform {

ControlRecord Control(ControlKind kind, const char* name, const char* container, int x, int y,
                      int width, int height, const char* text, unsigned events, bool checked) {
  ControlRecord c;
  c.kind = kind;
  c.name = name;
  c.container = container;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.text = text;
  c.events = events;
  c.checked = checked;
  return c;
}

}  // namespace platform
