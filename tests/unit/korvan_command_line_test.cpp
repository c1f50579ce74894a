// Korvan's command line: the grammar of its arguments, and what each instruction argument sends
// and reports in command-line mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvan/command_codes.h"
#include "korvan/command_line.h"
#include "korvan/send_command_line.h"
#include "korvan/start_up.h"
#include "printerdata/program_state.h"
#include "printerdata_test_support.h"

namespace {

using korvan::CommandEntry;
using korvan::CommandLine;
using korvan::ParseCommandLine;

struct GrammarCase {
    std::vector<std::string> args;
    bool found;
    std::string dataFileName;
    std::vector<CommandEntry> entries;
    bool quiet;
};

TEST(KorvanCommandLine, Grammar) {
    const GrammarCase cases[] = {
        {{}, false, "KORVAN.DAT", {}, false},
        {{"+BO"}, true, "KORVAN.DAT", {{"BO", false, ""}}, false},
        {{"myprn", "+BO"}, true, "MYPRN.DAT", {{"BO", false, ""}}, false},
        // A name without "." keeps its first 8 characters, directories and all.
        {{"c:\\printers\\laser", "+BO"}, true, "C:\\PRINT.DAT", {{"BO", false, ""}}, false},
        {{"laser.prn", "-bo"}, true, "LASER.PRN", {{"BO", true, ""}}, false},
        {{"/Q", "+BO"}, true, "KORVAN.DAT", {{"BO", false, ""}}, true},
        {{"+bo", "/quiet"}, true, "KORVAN.DAT", {{"BO", false, ""}}, true},
        {{"+BO", "/X", "BO", "other.dat"}, true, "KORVAN.DAT", {{"BO", false, ""}}, false},
        // Only a data file: menu mode with that file.
        {{"epson"}, false, "EPSON.DAT", {}, false},
        {{"/q"}, false, "KORVAN.DAT", {}, true},
        // The first argument is the data file only when it does not begin with a sign.
        {{"+BO", "myprn"}, true, "KORVAN.DAT", {{"BO", false, ""}}, false},
        // Empty arguments are passed over, as a DOS command line cannot hold them.
        {{"", "+BO", ""}, true, "KORVAN.DAT", {{"BO", false, ""}}, false},
        {{"+B", "+BOLD", "-LM\\10", "+FO\\7"},
         true,
         "KORVAN.DAT",
         {{"B ", false, ""}, {"BO", false, ""}, {"LM", true, "10"}, {"FO", false, "7"}},
         false},
    };
    for (const GrammarCase& c : cases) {
        CommandLine line;
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(ParseCommandLine(c.args, line), c.found);
        EXPECT_EQ(line.DataFileName, c.dataFileName);
        EXPECT_EQ(line.CommandList, c.entries);
        EXPECT_EQ(line.Quiet, c.quiet);
    }
}

TEST(KorvanCommandLine, InstructionArguments) {
    const struct {
        std::string arg;
        CommandEntry entry;
    } cases[] = {
        {"+LM\\10", {"LM", false, "10"}},
        {"+LM/10", {"LM", false, "10"}},
        {"+LM\\(10)", {"LM", false, "10"}},
        {"+LM10", {"LM", false, ""}},       // no "\" or "/": the rest is ignored
        {"+LM\\10/5", {"LM", false, "5"}},  // after the "\", then after the "/"
        {"+LM\\1A2", {"LM", false, "1A2"}}, // only the ends lose their non-digits
        {"+LM\\ABC", {"LM", false, ""}},
        {"-B", {"B ", true, ""}},
        {"+B+", {"B ", false, ""}},
        {"+B-X", {"B ", false, ""}},
        {"++BO", {"+B", false, ""}},
        {"+", {"  ", false, ""}},
        {"-", {"  ", true, ""}},
        {"+@@", {"@@", false, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(korvan::ParseInstructionArgument(c.arg), c.entry);
    }
}

TEST(KorvanCommandLine, LongArgumentsAreCut) {
    // Arguments are cut to 80 before anything else, so a "." past column 80 is not seen; a
    // parameter keeps at most 40 digits.
    const std::string digits(100, '7');
    CommandLine line;
    ASSERT_TRUE(ParseCommandLine({std::string(200, 'n') + ".X", "+PA\\" + digits}, line));
    EXPECT_EQ(line.DataFileName, "NNNNNNNN.DAT");
    EXPECT_EQ(line.CommandList.at(0).Param, std::string(40, '7'));
    CommandLine named;
    ASSERT_FALSE(ParseCommandLine({std::string(70, 'a') + ".dat" + std::string(20, 'b')}, named));
    EXPECT_EQ(named.DataFileName, std::string(70, 'A') + ".DAT" + std::string(6, 'B'));
}

TEST(KorvanCommandLine, HostPathIsTheDataFileWhole) {
    // A first word that names a folder before a "/" is a path: neither cut to 80 (nor 8) nor
    // read as options, since a cut path would open another file.
    const std::string tail(200, 'p');
    CommandLine line;
    ASSERT_TRUE(ParseCommandLine({"/tmp/" + tail, "+BO"}, line));
    EXPECT_EQ(line.DataFileName, "/TMP/" + std::string(200, 'P') + ".DAT");
    CommandLine named;
    ASSERT_FALSE(ParseCommandLine({"/./" + tail + ".prn"}, named));
    EXPECT_EQ(named.DataFileName, "/./" + std::string(200, 'P') + ".PRN");
}

TEST(KorvanCommandLine, NumberParameterIsItsValueModulo256) {
    EXPECT_EQ(korvan::ParamByte(""), 0);
    EXPECT_EQ(korvan::ParamByte("10"), 10);
    EXPECT_EQ(korvan::ParamByte("300"), 44);
    EXPECT_EQ(korvan::ParamByte("256"), 0);
    EXPECT_EQ(korvan::ParamByte("1A2"), 0);
    // Far more digits than any integer holds, without overflow: 10^40 mod 256 = 0, + 7.
    EXPECT_EQ(korvan::ParamByte("1" + std::string(39, '0') + "7"), 7);
    EXPECT_EQ(korvan::ParamByte(std::string(40, '9')), 255);
}

// A data file with every kind of instruction and a shared key.
constexpr std::string_view TestData = "Test printer\r\n"
                                      "Fonts\r\n"
                                      "Bold=27,69 27,70\r\n"
                                      "@Sizes\r\n"
                                      "Left margin=27,108,#\r\n"
                                      "Form=27,$3,70\r\n"
                                      "Init=0,0,0\r\n"
                                      "Own=0,0,0,0\r\n"
                                      "Page\r\n"
                                      "Pica=27,80\r\n"
                                      "Boxes=27,66 27,98\r\n"
                                      "Mid=27,#,77\r\n";

class KorvanCommandCodes : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(printerdata_test::LoadBytes(data, TestData)); }
    printerdata::PrinterData data;
};

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST_F(KorvanCommandCodes, WhatEachArgumentSendsAndReports) {
    const struct {
        CommandEntry entry;
        std::vector<std::string> codes; // one per matching instruction; "INIT" for the signal
        std::string report;
        bool toStdErr;
    } cases[] = {
        {{"PI", false, ""}, {Bytes({27, 80})}, "\"Pica ON\" sent to printer.\r\n", false},
        {{"PI", true, ""}, {""}, "\"Pica\" has no \"OFF\" - not sent to printer.\r\n", false},
        {{"LE", false, "300"},
         {Bytes({27, 108, 44})},
         "\"Left margin 44\" sent to printer.\r\n",
         false},
        {{"LE", false, ""}, {Bytes({27, 108, 0})}, "\"Left margin 0\" sent to printer.\r\n", false},
        {{"LE", true, ""}, {Bytes({27, 108, 0})}, "\"Left margin 0\" sent to printer.\r\n", false},
        {{"MI", false, "9"}, {Bytes({27, 9, 77})}, "\"Mid 9\" sent to printer.\r\n", false},
        // Off without off codes: the zero byte goes after the on codes.
        {{"MI", true, ""}, {Bytes({27, 77, 0})}, "\"Mid 0\" sent to printer.\r\n", false},
        {{"FO", false, "7"},
         {"\x1b"
          "007F"},
         "\"Form 007\" sent to printer.\r\n",
         false},
        // A longer parameter goes in whole; the report shows as many as the size.
        {{"FO", false, "12345"},
         {"\x1b"
          "12345F"},
         "\"Form 123\" sent to printer.\r\n",
         false},
        {{"FO", true, ""},
         {"\x1b"
          "F000"},
         "\"Form 000\" sent to printer.\r\n",
         false},
        {{"IN", false, ""}, {"INIT"}, "Initialization signal sent to printer.\r\n", false},
        {{"IN", true, ""}, {""}, "\"Init\" has no \"OFF\" - not sent to printer.\r\n", false},
        // Two instructions share BO: both go, and the report names the last.
        {{"BO", false, ""},
         {Bytes({27, 69}), Bytes({27, 66})},
         "\"Boxes ON\" sent to printer.\r\n",
         false},
        {{"BO", true, ""},
         {Bytes({27, 70}), Bytes({27, 98})},
         "\"Boxes OFF\" sent to printer.\r\n",
         false},
        {{"OW", false, ""},
         {},
         "\"Own\" can be sent only from the menu, not from the Command Line.\r\n",
         true},
        {{"@@", false, ""}, {}, "\"@@\" is gibberish.  Nothing sent.\r\n", true},
        {{"ZZ", false, ""}, {}, "\"ZZ\" is gibberish.  Nothing sent.\r\n", true},
        {{"B ", false, ""}, {}, "\"B \" is gibberish.  Nothing sent.\r\n", true},
    };
    for (const auto& c : cases) {
        CommandEntry entry = c.entry;
        SCOPED_TRACE(entry.Key + (entry.TurnOff ? " off" : " on") + " " + entry.Param);
        const korvan::EntryPlan plan = korvan::PlanEntry(entry, data);
        std::vector<std::string> codes;
        for (const korvan::InstructionSend& send : plan.Sends)
            codes.push_back(send.InitPrinter ? std::string("INIT") : send.Codes);
        EXPECT_EQ(codes, c.codes);
        const korvan::ReportLine report = korvan::ReportOf(plan, entry);
        EXPECT_EQ(report.Text, c.report);
        EXPECT_EQ(report.ToStdErr, c.toStdErr);
        EXPECT_EQ(plan.Sent, !c.codes.empty());
    }
}

TEST_F(KorvanCommandCodes, ChrsParameterStaysPadded) {
    CommandEntry entry{"FO", false, "7"};
    (void)korvan::PlanEntry(entry, data);
    EXPECT_EQ(entry.Param, "007");
}

TEST(KorvanCommandCodesLimits, LongParametersAreNeverCut) {
    // 40 code bytes and a 99-character parameter: everything goes to the printer.
    const std::string file = "P$C\r\nC\r\nWide=" + std::string(39, 'A') + "$099B\r\n";
    printerdata::PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, file));
    CommandEntry entry{"WI", false, "12"};
    const korvan::EntryPlan plan = korvan::PlanEntry(entry, data);
    ASSERT_EQ(plan.Sends.size(), 1u);
    EXPECT_EQ(plan.Sends[0].Codes, std::string(39, 'A') + std::string(97, '0') + "12" + "B");
    EXPECT_EQ(plan.Msg, "\"Wide " + std::string(97, '0') + "12\"");
}

TEST(KorvanStartUp, BannerLineAndStatusLine) {
    printerdata::program.Banner = " Korvan 2.96 for Epson FX-80 ";
    EXPECT_EQ(korvan::BannerLine(), "Korvan 2.96 for Epson FX-80 \r\n");
    const std::string status = korvan::MenuStatusLine();
    EXPECT_EQ(status.size(), 78u);
    EXPECT_EQ(status.substr(0, 9), " Use \x1B\x18\x19\x1A");
    EXPECT_EQ(status.substr(21, 3), "\x11\xC4\xD9");
}

} // namespace
