// Korvan's colour recording run on a terminal, for the programs whose colours it rewrites: the
// Frame foreground one step up (F6, 0x60 to 0x61), recorded with Y into the executables beside
// the korvan copy at korvanPath.
#pragma once

#include <string>
#include <string_view>

#include "tests/terminal/harness.h"
#include "tests/terminal/keys.h"

namespace terminal_test {

// Runs the korvan copy in folder until it has recorded the colours and quit; rewritten is the
// line Korvan shows for the program under test ("VEDREL.EXE successfully rewritten.").
inline void RecordFrameStepWithKorvan(const std::string& korvanPath, const std::string& folder,
                                      std::string_view rewritten) {
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = korvanPath,
                            .env = {{"PLATEN_LPT1", folder + "/lpt1.out"}},
                            .directory = folder}));
    ASSERT_TRUE(term.WaitForText("Del clears menu"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::F(3)));
    ASSERT_TRUE(term.WaitForText("Reconfiguration Menu"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::F(6))); // the Frame foreground one step up: 0x60 to 0x61
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("Record this setting permanently? (Y/N)"));
    ASSERT_TRUE(term.Press("Y"));
    ASSERT_TRUE(term.WaitForText("To continue, press any key"));
    EXPECT_TRUE(term.FindText(rewritten).has_value());
    ASSERT_TRUE(term.Press(" "));
    ASSERT_TRUE(term.WaitForText("Del clears menu"));
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
}

} // namespace terminal_test
