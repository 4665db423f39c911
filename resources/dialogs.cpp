// The dialog templates of the module, entered as the resource script has them.
// Texts are code page 932 bytes; each Japanese string carries its reading above it.
#include <iterator>

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "win16/types.h"

namespace {

constexpr LPCSTR kStatic = "STATIC";
constexpr LPCSTR kEdit = "EDIT";
constexpr LPCSTR kButton = "BUTTON";

// "ｷｬﾝｾﾙ" in half-width katakana
constexpr LPCSTR kCancelText = "\xB7\xAC\xDD\xBE\xD9";
// "<スクリーン セーバーの名前>": replaced at run time
constexpr LPCSTR kSaverNameCaption =
    "<\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B\x82\xCC\x96\xBC\x91\x4F>";

// The labels keep the bytes 0x1E and 0x1F around their mnemonic letter, followed by a
// half-width katakana (ｶ 0xB6, ｴ 0xB4).
constexpr LPCSTR kIntervalLabel = "Interval (\x1E" "T\x1F\xB6):";
constexpr LPCSTR kStarLabel = "Star     (\x1E" "X\x1F\xB4):";

constexpr DWORD kConfigEdit = ES_LEFT | WS_BORDER | WS_TABSTOP | ES_NOHIDESEL;

// IDD_CONFIGURE DIALOG 34, 32, 189, 126
// STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU
// CAPTION "Configer Vesko"
// FONT 8, "System"
const DialogItemTemplate kConfigureItems[] = {
    // id                class    text             x    y    cx  cy  style
    {IDC_UNNAMED,        kStatic, kIntervalLabel,  10,  46,  48, 10, SS_LEFT},
    {IDC_INTERVAL,       kEdit,   "",              67,  44,  17, 12, kConfigEdit},
    {IDC_UNNAMED,        kStatic, kStarLabel,      10,  62,  48, 10, SS_LEFT},
    {IDC_STARS,          kEdit,   "",              67,  60,  17, 12, kConfigEdit},
    {IDOK,               kButton, "OK",            126, 102, 55, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL,           kButton, kCancelText,     62,  102, 55, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_ROLLING_PLANE,  kButton, "Rolling Plane", 66,  22,  57, 10, BS_AUTORADIOBUTTON},
    {IDC_FLING_STARS,    kButton, "Fling Stars",   66,  11,  57, 10, BS_AUTORADIOBUTTON},
    {IDC_STATIC,         kStatic, "Model :",       11,  11,  34, 10, SS_LEFT | WS_GROUP},
    {IDC_SOLID_STAR,     kButton, "Solid Star",    116, 46,  50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_FLAT_STAR,      kButton, "Flat Star",     116, 55,  50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_TREE,           kButton, "Tree",          124, 11,  57, 10, BS_AUTORADIOBUTTON | WS_DISABLED},
    {IDC_DRAGON_MODEL,   kButton, "Dragon",        124, 22,  57, 10, BS_AUTORADIOBUTTON | WS_DISABLED, WS_VISIBLE},
    {IDC_POINT_STAR,     kButton, "Point Star",    116, 64,  50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_DRAGON_OBJECT,  kButton, "Dragon",        116, 73,  50, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED},
    {IDC_USE_OBJECT,     kButton, "Use Object",    109, 37,  72, 54, BS_GROUPBOX},
};

// IDD_PASSWORD DIALOG 50, 40, 185, 96
// STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
// CAPTION "<スクリーン セーバーの名前>"
const DialogItemTemplate kPasswordItems[] = {
    // "このスクリーン セーバーはパスワードによりプロテクトされています。"
    // "Windows画面に戻るには、このスクリーン セーバーのパスワードを入力しなければなりません。"
    {IDC_STATIC, kStatic,
     "\x82\xB1\x82\xCC\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B"
     "\x82\xCD\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x82\xC9\x82\xE6\x82\xE8\x83\x76\x83\x8D"
     "\x83\x65\x83\x4E\x83\x67\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"
     "Windows\x89\xE6\x96\xCA\x82\xC9\x96\xDF\x82\xE9\x82\xC9\x82\xCD\x81\x41\x82\xB1\x82\xCC"
     "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B\x82\xCC\x83\x70"
     "\x83\x58\x83\x8F\x81\x5B\x83\x68\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC8\x82\xAF\x82\xEA"
     "\x82\xCE\x82\xC8\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42",
     36, 5, 145, 42, SS_LEFT | WS_GROUP},
    // "パスワード:"
    {IDC_PASSWORD_LABEL, kStatic, "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68:",
     36, 58, 45, 8, SS_LEFT | WS_GROUP},
    // id                class    text         x    y   cx  cy  style
    {IDC_PASSWORD_EDIT,  kEdit,   "",          85,  55, 80, 14, ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP},
    {IDOK,               kButton, "OK",        47,  76, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL,           kButton, kCancelText, 110, 76, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_ICON,           kStatic, "",          8,   3,  32, 32, SS_ICON},
};

// IDD_BAD_PASSWORD DIALOG 8, 16, 169, 57
// STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
// CAPTION "<スクリーン セーバーの名前>"
const DialogItemTemplate kBadPasswordItems[] = {
    // An icon control takes the size of its icon.
    {IDC_ICON, kStatic, "", 3, 3, 0, 0, SS_ICON},
    // "パスワードが正しくありません。\nパスワードをもう一度入力してください。"
    {IDC_STATIC, kStatic,
     "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8"
     "\x82\xDC\x82\xB9\x82\xF1\x81\x42\n"
     "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x82\xF0\x82\xE0\x82\xA4\x88\xEA\x93\x78\x93\xFC"
     "\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42",
     27, 8, 125, 24, SS_LEFT | WS_GROUP},
    {IDOK, kButton, "OK", 65, 39, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

constexpr DWORD kPasswordDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

const DialogTemplate nightfogDialogs[nightfogDialogCount] = {
    {IDD_PASSWORD, kPasswordDialogStyle, 50, 40, 185, 96, kSaverNameCaption, nullptr, 0,
     kPasswordItems, std::size(kPasswordItems)},
    {IDD_BAD_PASSWORD, kPasswordDialogStyle, 8, 16, 169, 57, kSaverNameCaption, nullptr, 0,
     kBadPasswordItems, std::size(kBadPasswordItems)},
    {IDD_CONFIGURE, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
     34, 32, 189, 126, "Configer Vesko", "System", 8, kConfigureItems,
     std::size(kConfigureItems)},
};
