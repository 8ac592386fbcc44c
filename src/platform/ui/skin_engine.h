// The skin engine: takes a skin in our own small text format and applies it as the
// application's style sheet.
//
// Skin format (GBK or ASCII text, lines separated by LF or CR LF):
//   first line   "EXAMSKIN 1"
//   "# ..."      a comment line; blank lines are ignored
//   key=value    with the keys
//     accent       colour of focus frames, group titles, progress and pressed buttons
//     button       button background        button-text   button text
//     edit         edit and combo background border        frames of boxes and edits
//     font         font family (letters, digits, blanks and "-" only)
//     font-size    points, 6..32 (buttons, boxes, edits)
//   Colours are written #RRGGBB. Unknown keys and bad values are ignored.
// Labels, check boxes and radio buttons are left to the program's own colours and fonts,
// which the windows change at run time.
#pragma once

#include <string>

namespace platform {

// The style sheet for a skin text; empty when the text is not a skin.
std::string SkinStyleSheet(const std::string& skin);

// Applies the skin given as bytes; the text and the three integers are kept for the
// caller's sake and not used. Returns 1 when the skin was applied; otherwise the
// toolkit's default look is restored and 0 returned.
int SkinH_AttachRes(const unsigned char* data, int length, const char* password, int a, int b,
                    int c);

}  // namespace platform
