/*
 * Skin number n becomes a small text of style lines: skin 13 is a full text, and every other
 * number from 1 to 33 is a header plus one accent line taken from kAccents. AttachSkin first makes
 * sure the engine's file exists beside the program, then passes the chosen text as raw bytes to
 * the attach call. That call is a replaceable function pointer, so tests can record what would be
 * handed to the engine.
 */
#include "app/skin.h"

#include "platform/core/files.h"
#include "platform/ui/skin_engine.h"

namespace app {
namespace {

// Skin 13, the program's own: calm blue-grey frames and a readable Chinese sans-serif.
constexpr const char* kSkin13 =
    "EXAMSKIN 1\n"
    "# Calm blue-grey, made for long reading of Chinese text.\n"
    "accent=#2F6690\n"
    "button=#EAF0F5\n"
    "button-text=#1B2631\n"
    "edit=#FFFFFF\n"
    "border=#AFBCC8\n"
    "font=WenQuanYi Micro Hei\n"
    "font-size=10\n";

// The other skins differ from it in their accent colour only.
constexpr const char* kAccents[33] = {
    "#3A6EA5", "#2E7D32", "#6A1B9A", "#C62828", "#00838F", "#4E342E", "#283593",
    "#AD1457", "#558B2F", "#EF6C00", "#37474F", "#1565C0", "#2F6690", "#00695C",
    "#5D4037", "#7B1FA2", "#0277BD", "#9E9D24", "#D84315", "#455A64", "#1B5E20",
    "#4A148C", "#B71C1C", "#006064", "#3E2723", "#1A237E", "#880E4F", "#33691E",
    "#E65100", "#263238", "#0D47A1", "#827717", "#BF360C",
};

// Starts as the engine's own call. SetSkinAttachCallForTesting swaps it, and passing null puts the
// engine's call back.
SkinAttachCall attachCall = platform::SkinH_AttachRes;

}  // namespace

void SetSkinAttachCallForTesting(SkinAttachCall call) {
  attachCall = call ? call : platform::SkinH_AttachRes;
}

std::string SkinData(int n) {
  // This bound matches the 33 entries of kAccents, so n - 1 always indexes within that array.
  if (n < 1 || n > 33) return {};
  if (n == 13) return kSkin13;
  // Example: n = 1 gives "EXAMSKIN 1\naccent=#3A6EA5\n", with no font or other lines.
  return std::string("EXAMSKIN 1\naccent=") + kAccents[n - 1] + "\n";
}

std::string SkinEngineData() {
  return "EXAMSKIN 1\n"
         "# Style data of the exam program's skin engine. The engine is part of the\n"
         "# program; this file holds its defaults as data and is never loaded as code.\n"
         "accent=#3A6EA5\n"
         "button=#EEF2F6\n"
         "button-text=#1F2933\n"
         "edit=#FFFFFF\n"
         "border=#B6C2CE\n";
}

void ExtractSkinEngine() {
  const std::string path = platform::RunDirectory() + "/" + kSkinEngineFile;
  // A file that is already there is left untouched, whatever it holds.
  if (platform::FileExists(path)) return;
  platform::WriteFileBytes(platform::RunDirectory() + "/" + kSkinEngineFile, SkinEngineData());
  // The file is marked hidden only right after it is written.
  platform::SetFileHidden(platform::RunDirectory() + "/" + kSkinEngineFile);
}

void AttachSkin(int n) {
  ExtractSkinEngine();
  const std::string skin = SkinData(n);
  // A number without a skin hands the engine no data at all.
  const auto* data = skin.empty() ? nullptr : reinterpret_cast<const unsigned char*>(skin.data());
  // The length is 0 when there is no skin, matching the null data pointer.
  attachCall(data, static_cast<int>(skin.size()), "", 0, 0, 0);
}

}  // namespace app
