#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A run meant to happen inside a desktop's C library locale proves nothing
// in the C locale that glibc falls back to when the locale is missing.
bool InTheLocaleAsked()
{
    const char* wanted = std::getenv("CYLFLOW_C_LOCALE");
    if (!wanted || !*wanted)
        return true;
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (numeric && ctype && std::strcmp(wanted, numeric) == 0 && std::strcmp(wanted, ctype) == 0)
        return true;
    const char* locpath = std::getenv("LOCPATH");
    std::fprintf(stderr, "the C library runs in LC_NUMERIC %s and LC_CTYPE %s, not in %s (LOCPATH=%s)\n",
                 numeric ? numeric : "(none)", ctype ? ctype : "(none)", wanted, locpath ? locpath : "");
    return false;
}

}  // namespace

// Test entry for the core's programs: no window system, the C library's
// locale taken from the environment as a desktop program's is.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    if (!InTheLocaleAsked())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
