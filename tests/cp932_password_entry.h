// Where control.ini keeps the stored password: section "スクリーン セーバー", key
// "パスワード", in code page 932, byte for byte as the file holds them.
#pragma once

namespace nightfog_test {

inline constexpr char kPasswordSection[] =
    "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x20\x83\x5a\x81\x5b\x83\x6f\x81\x5b";
inline constexpr char kPasswordKey[] = "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68";

}  // namespace nightfog_test
