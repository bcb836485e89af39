// The spelling checker (hunspell), loaded when the dictation fixes first ask
// whether a word is spelled right.

#include "platform/lazy/LazyLibrary.h"

#include <hunspell.h>

namespace {
constexpr const char* kHunspell = "libhunspell-1.7.so.0";
}

BRX_LAZY Hunhandle* Hunspell_create(const char* affpath, const char* dpath) {
    BRX_LAZY_CALL(kHunspell, Hunspell_create, nullptr, affpath, dpath);
}
BRX_LAZY void Hunspell_destroy(Hunhandle* pHunspell) {
    BRX_LAZY_CALL(kHunspell, Hunspell_destroy, void(), pHunspell);
}
BRX_LAZY int Hunspell_spell(Hunhandle* pHunspell, const char* word) {
    BRX_LAZY_CALL(kHunspell, Hunspell_spell, 0, pHunspell, word);
}
