#include "sema/read/statement_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ovm::sema {
namespace {

// White space is Unicode's at both ends; broken UTF-8 and other non-ASCII characters are
// kept whole, wherever they stand.
TEST(TrimWhiteSpaceTest, DropsUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  for (const Case& c : {
           Case{"", ""},
           Case{" \t\r\n\f\v", ""},
           Case{"\xC2\xA0\xE3\x80\x80", ""},                              // no-break space, ideographic space
           Case{"  a b\t", "a b"},
           Case{"\xE2\x80\x83x\xE2\x80\x83", "x"},                        // em spaces around
           Case{" \xC3\xA9 ", "\xC3\xA9"},                                 // é is no white space
           Case{"x\xC2\xA0 \t", "x"},                                      // wide then ASCII space after
           Case{"\xC2\xA0\xC3\xA9\xC2\xA0y\xC2\xA0", "\xC3\xA9\xC2\xA0y"},  // inner white space stays
           Case{" \xE2\x80 ", "\xE2\x80"},                                 // a cut sequence is kept
           Case{"\xC2 ", "\xC2"},
           Case{" \x80\x80 ", "\x80\x80"},                                // stray continuation bytes
           Case{"a\xE2\x80", "a\xE2\x80"},
       }) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
  }
}

}  // namespace
}  // namespace ovm::sema
