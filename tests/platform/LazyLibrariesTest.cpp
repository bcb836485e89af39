// The libraries the program loads the first time it calls them.

#include "platform/AudioMedia.h"
#include "platform/lazy/LazyLibrary.h"

#include "tests/platform/LoadedLibraries.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// None of them comes with the core library, nor with a library it needs:
// the program starts without loading them.
TEST(LazyLibraries, NoneLoadsWithTheCoreLibrary) {
    const std::set<std::string> loaded = test::loadedWith("/libbrenvix_core.so");
    ASSERT_TRUE(loaded.contains("libQt6Core.so.6"));
    for (const char* lib :
         {"libpocketsphinx.so.3", "libsphinxbase.so.3", "libblas.so.3", "liblapack.so.3", "libgfortran.so.5",
          "libsecret-1.so.0", "libpulse.so.0", "libsndfile.so.1", "libQt6Multimedia.so.6", "libXtst.so.6",
          "libhunspell-1.7.so.0"})
        EXPECT_FALSE(loaded.contains(lib)) << lib;
}

// The desktop's audio comes in the program's own library beside the core
// one, which brings Qt Multimedia.
TEST(LazyLibraries, TheAudioLoadsWithItsOwnLibrary) {
    AudioMedia* media = audioMedia();
    ASSERT_TRUE(media);
    EXPECT_EQ(audioMedia(), media);
    EXPECT_TRUE(test::loadedWith("/libbrenvix_media.so").contains("libQt6Multimedia.so.6"));
}

// A function is found in its library, loaded then; a function or a library
// that is not there is null, and asking again stays null.
TEST(LazyLibraries, AFunctionIsFoundOnlyWhereItIs) {
    struct Case {
        const char* library;
        const char* function;
        bool found;
    };
    for (const Case& c :
         {Case{"libpocketsphinx.so.3", "ps_args", true}, Case{"libsecret-1.so.0", "secret_value_new", true},
          Case{"libhunspell-1.7.so.0", "Hunspell_spell", true},
          Case{"libpocketsphinx.so.3", "brenvix_no_such_function", false},
          Case{"libbrenvix-no-such-library.so.0", "ps_args", false}})
        for (int ask = 0; ask < 2; ++ask)
            EXPECT_EQ(lazy::symbol(c.library, c.function) != nullptr, c.found)
                << c.library << " " << c.function;
}

} // namespace
} // namespace brx
