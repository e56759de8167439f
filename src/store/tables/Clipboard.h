#pragma once

#include "store/TableDef.h"
#include "store/TableMacros.h"

// Texts captured from the clipboard. The signature is a digest of the whole text, so its
// unique key refuses only the same text again; the beginning orders the texts by content.
#define CLI_FIELDS(F)                                                                              \
    F(USER, String, 40)                                                                            \
    F(CLIPDATE, Date, 0)                                                                           \
    F(CLIPTIME, Time, 0)                                                                           \
    F(CLIPHASHKEY, String, 40)                                                                     \
    F(CLIPKEEP, Byte, 0)                                                                           \
    F(ClipContents, Memo, 64 * 1024 * 1024)                                                        \
    F(CLIPBEGIN, String, 100)                                                                      \
    F(CLIPCUT, Byte, 0)

#define CLI_KEYS(K)                                                                                \
    K(KEYCLIPDATE, NoCase, nullptr, USER, CLIPKEEP, CLIPDATE, CLIPTIME)                            \
    K(KEYCLIPHASH, Unique | NoCase | BlanksOut, nullptr, USER, CLIPHASHKEY)                        \
    K(KEYCLIPTEXT, NoCase, nullptr, USER, CLIPBEGIN)

STORE_DEFINE_TABLE(CLI, Clipboard, "Clipboard", "Clipboard", "TL97", 4, -1, false)

#undef CLI_FIELDS
#undef CLI_KEYS
