// Skin bootstrap: the engine's file beside the program and the skin of every window.
#pragma once

#include <string>

namespace app {

// The engine's file name in the run directory.
inline constexpr const char* kSkinEngineFile = "SkinH_Kiro.dll";

// Writes the engine's file beside the program when it is missing, then attaches skin n
// (1..33; any other number attaches no skin, which leaves the default look).
void AttachSkin(int n);
// Writes the engine's file when no file of that name exists; an existing one is kept.
void ExtractSkinEngine();
// The bytes of skin n, or "" when there is none.
std::string SkinData(int n);
// The bytes the engine's file is written with.
std::string SkinEngineData();

// The engine's attach call that AttachSkin makes; tests put a recorder in its place
// (nullptr restores the engine's own).
using SkinAttachCall = int (*)(const unsigned char* data, int length, const char* text, int a,
                               int b, int c);
void SetSkinAttachCallForTesting(SkinAttachCall call);

}  // namespace app
