// What F10 sends: each entry's codes by state and kind, the initialisation signal, menu order,
// batches of a little over 200 bytes, and the stop at a failed batch.
#include <gtest/gtest.h>

#include "korvan/send_all.h"
#include "printerdata_test_support.h"

namespace {

using korvan::CodesToSend;
using printerdata::EntryState;

class MenuSend : public testing::Test {
  protected:
    // Loaded afresh for each test, so states set by one do not reach another. LoadBytes gives
    // something true on failure, hence ASSERT_FALSE.
    void SetUp() override {
        ASSERT_FALSE(printerdata_test::LoadBytes(data, "P\r\n"
                                                       "A\r\n"
                                                       "Bold=27,69 27,70\r\n"
                                                       "Margin=27,108,#\r\n"
                                                       "Head=27,$3,72\r\n"
                                                       "Init=0,0,0\r\n"
                                                       "Own=0,0,0,0\r\n"
                                                       "Bare=15\r\n"
                                                       "@Sub\r\n"));
    }
    // Rows count from 1 in the file's order, and the column is fixed at 1 because this data has a
    // single category.
    printerdata::Instruction& Item(int row) { return data.Item(row, 1); }
    printerdata::PrinterData data;
};

TEST_F(MenuSend, CodesOfEachStateAndKind) {
    Item(1).State = EntryState::On;
    // The literal is split because a hex escape takes in every hex digit after it, and "E" would
    // count as one.
    EXPECT_EQ(CodesToSend(Item(1)).codes, "\x1B"
                                          "E");
    Item(1).State = EntryState::Off;
    EXPECT_EQ(CodesToSend(Item(1)).codes, "\x1B"
                                          "F");
    // Silent sends nothing, though this entry has both on and off codes.
    Item(1).State = EntryState::Silent;
    EXPECT_EQ(CodesToSend(Item(1)).codes, "");

    Item(2).State = EntryState::On;
    // A number parameter travels as one byte: 300 - 256 = 44, which is the 0x2C that takes the
    // place of "#".
    Item(2).ParamSize = 44; // the value chosen (300 typed)
    EXPECT_EQ(CodesToSend(Item(2)).codes, "\x1B\x6C\x2C");
    Item(2).State = EntryState::Off; // no off codes: the on codes and a zero
    // The length is given because the text ends in a zero byte, which would otherwise be dropped
    // as the terminator.
    EXPECT_EQ(CodesToSend(Item(2)).codes, std::string("\x1B\x6C\0", 3));

    Item(3).State = EntryState::On;
    // Turned on, the three digits stand where "$3" does, before the "H". Turned off without off
    // codes, the "H" comes first and three zeros follow it.
    Item(3).ParamText = "007";
    EXPECT_EQ(CodesToSend(Item(3)).codes, "\x1B"
                                          "007H");
    Item(3).State = EntryState::Off;
    EXPECT_EQ(CodesToSend(Item(3)).codes, "\x1B"
                                          "H000");

    Item(4).State = EntryState::On;
    // An initialisation entry carries no bytes of its own; the flag tells the sender to give the
    // signal instead.
    const korvan::EntryCodes init = CodesToSend(Item(4));
    EXPECT_TRUE(init.initPrinter);
    EXPECT_EQ(init.codes, "");

    Item(5).State = EntryState::On;
    // The codes are filled in by hand here and go out exactly as they stand.
    Item(5).OnCodes = "\x1B@";
    EXPECT_EQ(CodesToSend(Item(5)).codes, "\x1B@");
}

// The menu holds and shows at most 4 characters; the printer still takes all 8 of the text.
TEST(MenuSendText, ChrsLongerThanTheShownTextIsPaddedToItsSize) {
    printerdata::PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, "P\r\n"
                                                   "A\r\n"
                                                   "Header=27,69,$8,27,70,13,10\r\n"));
    printerdata::Instruction& header = data.Item(1, 1);
    header.State = EntryState::On;
    header.ParamText = "0012"; // what the menu keeps for 12 typed
    // "$8" asks for eight characters, so the four in "0012" get four more zeros in front:
    // "00000012".
    EXPECT_EQ(CodesToSend(header).codes, "\x1B"
                                         "E00000012\x1B"
                                         "F\r\n");
    // The padding must not reach the stored text, unlike on the command line, where PlanEntry pads
    // the entry's own parameter.
    EXPECT_EQ(header.ParamText, "0012");
}

TEST_F(MenuSend, EverythingInMenuOrderWithTheSignalAtItsPlace) {
    std::string sent;
    std::vector<std::size_t> signalAt;
    // The first port takes a batch and returns whether it went; the second notes how many bytes
    // had gone when the signal was given.
    const korvan::SendPorts ports{[&](std::string_view s) {
                                      sent += s;
                                      return true;
                                  },
                                  [&] { signalAt.push_back(sent.size()); }};
    // Switched on in the order 6, 4, 1, so the expected bytes show that menu order decides, not
    // the order of choosing.
    Item(6).State = EntryState::On;
    Item(4).State = EntryState::On;
    Item(1).State = EntryState::On;
    EXPECT_TRUE(korvan::SendAllInstructions(data, ports));
    EXPECT_EQ(sent, "\x1B"
                    "E\x0F");
    // Batches go only when large, so the signal comes before anything of this small send.
    EXPECT_EQ(signalAt, std::vector<std::size_t>{0});
}

TEST(MenuSendBatches, SixtyEntriesOfEightBytesGoInBatchesOfJustOver200) {
    std::string text = "P\r\n";
    // Each entry's first two codes are its category and row, so a lost, repeated or misplaced
    // entry shows in the bytes. In all, 4 x 15 entries of 8 bytes make 480.
    for (int cat = 1; cat <= 4; ++cat) {
        text += "Cat" + std::to_string(cat) + "\r\n";
        for (int row = 1; row <= 15; ++row)
            text += "E" + std::to_string(cat) + std::to_string(row) + "=" + std::to_string(cat) +
                    "," + std::to_string(row) + ",3,4,5,6,7,8\r\n";
    }
    printerdata::PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, text));
    for (int cat = 1; cat <= 4; ++cat)
        for (int row = 1; row <= 15; ++row)
            data.Item(row, cat).State = EntryState::On;
    std::vector<std::string> batches;
    // Each batch is copied into a string of its own, so it can be examined after the call. The
    // signal port is left empty, as no entry here is an initialisation.
    ASSERT_TRUE(korvan::SendAllInstructions(data, {[&](std::string_view s) {
                                                       batches.emplace_back(s);
                                                       return true;
                                                   },
                                                   {}}));
    // 26 entries make 208 bytes; 60 entries: 208, 208 and the last 64.
    ASSERT_EQ(batches.size(), 3u);
    // After 25 entries the batch holds exactly 200 bytes and is not sent yet; the 26th takes it
    // over the limit. Entries are never split between batches here.
    EXPECT_EQ(batches[0].size(), 208u);
    EXPECT_EQ(batches[1].size(), 208u);
    EXPECT_EQ(batches[2].size(), 64u);
    // Joined again, the batches must give all entries in order, whatever the places where they
    // were cut.
    const std::string all = batches[0] + batches[1] + batches[2];
    std::string expected;
    for (int cat = 1; cat <= 4; ++cat)
        for (int row = 1; row <= 15; ++row)
            expected +=
                std::string{static_cast<char>(cat), static_cast<char>(row), 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(all, expected);

    // A failed batch stops the rest.
    int calls = 0;
    // All entries are still on, so three batches would be due; refusing the first must end the
    // send with false after a single call.
    EXPECT_FALSE(korvan::SendAllInstructions(data, {[&](std::string_view) {
                                                        ++calls;
                                                        return false;
                                                    },
                                                    {}}));
    EXPECT_EQ(calls, 1);
}

} // namespace
