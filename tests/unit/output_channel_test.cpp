/*
 * Runs the sending side of the program against ordinary files in place of printers, ports and
 * drives. Environment settings map a device or drive D to a path in the test's directory. A test
 * sends something, then uses Read to see which bytes arrived and Row or AttrAt to see what the
 * screen showed. The current output is kept in the shared channel, which SetUp resets; file and
 * device outputs are opened before codes are sent to them. Keys come from a queue through the key
 * source hooks, timed by how often the code tests for a key.
 */
#include "korvan/output_channel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "korvan/prompts.h"
#include "korvan/send_file.h"
#include "platform/device.h"
#include "platform/printer_port.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "platform_temp_dir.h"
#include "printerdata/printer_writers.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/script_input.h"

using namespace korvan;

namespace {

// Unset before and after each fixture test, so neither the caller's environment nor an earlier
// test has an effect. A setting that a new test uses belongs in this list too.
const char* const Settings[] = {"PLATEN_LPT1",    "PLATEN_LPT2",        "PLATEN_PRN",
                                "PLATEN_COM1",    "PLATEN_LPT1_STATUS", "PLATEN_LPT2_STATUS",
                                "PLATEN_DRIVE_D", "PLATEN_HEAP"};

// Row and column count from 1. The even bytes are the characters; attributes are skipped here and
// read with AttrAt.
std::string Row(int row, int col = 1, int count = 80) {
    std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(count));
    platform::LoadTextMemory(static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2),
                             bytes.data(), bytes.size());
    std::string chars;
    for (int i = 0; i < count; ++i)
        chars += static_cast<char>(bytes[2 * static_cast<std::size_t>(i)]);
    return chars;
}

std::uint8_t AttrAt(int row, int col) {
    std::uint8_t cell[2];
    platform::LoadTextMemory(static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2), cell, 2);
    return cell[1];
}

class OutputChannelTest : public PlatformTempDir {
  protected:
    void SetUp() override {
        // The base class goes first because its directory becomes drive D just below.
        PlatformTempDir::SetUp();
        for (const char* name : Settings)
            ::unsetenv(name);
        ::setenv("PLATEN_DRIVE_D", Dir().c_str(), 1);
        platform::ResetVideo(platform::VideoAdapter::Ega, 25);
        toolkit::display.Adapter = toolkit::AdapterEga;
        toolkit::display.BlinkOn = true;
        toolkit::UseKorvanColourBlock();
        toolkit::SetBlankWidth(78);
        ResetOutputChannel();
        keysRead = 0;
        onKeyRead = nullptr;
        // The first function answers whether a key is waiting, the second reads it. A test is
        // counted only while a key is queued, because an empty queue ends the condition before
        // keyTests goes up.
        SetKeySource({[this] { return !waiting.empty() && waiting.front().first <= ++keyTests; },
                      [this] {
                          ++keysRead;
                          // Called before the key is handed over, so a test can look at the screen
                          // while the message is still up.
                          if (onKeyRead) onKeyRead();
                          // An empty queue answers with Enter, so a prompt ends instead of hanging
                          // the test.
                          if (waiting.empty()) return toolkit::KeyRead{13, false};
                          toolkit::KeyRead key = waiting.front().second;
                          waiting.pop_front();
                          return key;
                      }});
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture and must not outlive it.
        SetKeySource({});
        ResetOutputChannel();
        // Devices stay open between calls. They are closed before the settings go, so the next
        // test starts with its own paths.
        for (platform::DeviceId id : {platform::DeviceId::LPT1, platform::DeviceId::LPT2,
                                      platform::DeviceId::PRN, platform::DeviceId::COM1})
            (void)platform::CloseDevice(id);
        for (const char* name : Settings)
            ::unsetenv(name);
        // Last, because the output and the devices closed above may be files in this directory.
        PlatformTempDir::TearDown();
    }
    // A key that shows as waiting from the nth key test on.
    void KeyAtTest(int n, toolkit::KeyRead key) { waiting.push_back({n, key}); }
    void ToFile(const std::string& name) {
        // Mode, name and drive describe the same output and are set together. SendFile looks at
        // the drive separately, as SendFileFailures shows.
        channel.OutMode = OutFile;
        channel.OutName = "D:\\" + name;
        channel.OutDrive = 'D';
        ASSERT_TRUE(OpenOutputAtEnd(channel.OutName).Ok());
    }

    std::deque<std::pair<int, toolkit::KeyRead>> waiting;
    int keyTests = 0;
    int keysRead = 0;
    std::function<void()> onKeyRead;
};

} // namespace

TEST(StatusText, ConditionsInOrder) {
    // Bits 0, 3 and 5 report trouble when set: time ran out, I/O error, out of paper. Bits 4 and 7
    // work the other way round: clear, they mean not selected and busy. So 0x29, with bits 0, 3
    // and 5 set and 4 and 7 clear, lists all five, and 0x90 lists none.
    struct Case {
        std::uint8_t status;
        const char* text;
    } cases[] = {
        {0x90, "ready"},
        {0xD6, "ready"}, // bits 1, 2 and 6 are not looked at
        {0x29, "time ran out, I/O err, not selected, out of paper, busy"},
        {0x00, "not selected, busy"},
        {0x09, "time ran out, I/O err, not selected, busy"},
        {0x10, "busy"},
        {0x80, "not selected"},
        {0xB0, "out of paper"},
        {0x98, "I/O err"},
        {0x91, "time ran out"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printerdata::StatusText(c.status), c.text) << int(c.status);
}

TEST_F(OutputChannelTest, PrinterReadyForEveryStatusByte) {
    for (int s = 0; s < 256; ++s) {
        ::setenv("PLATEN_LPT2_STATUS", std::to_string(s).c_str(), 1);
        std::uint8_t status = 1; // the port number goes in, its status comes out
        const bool ready = printerdata::PrinterReady(status);
        // The status comes back whether or not the printer is ready, so a caller can go on to
        // report it.
        EXPECT_EQ(status, s);
        // Ready means bits 4 and 7 set and bits 0, 3 and 5 clear. The other three bits are free,
        // so 8 of the 256 values pass.
        const bool expected = !(s & 0x01) && !(s & 0x08) && (s & 0x10) && !(s & 0x20) && (s & 0x80);
        EXPECT_EQ(ready, expected) << s;
    }
}

TEST_F(OutputChannelTest, SendCodesToEachChannel) {
    ::setenv("PLATEN_LPT2", Path("lpt2.out").c_str(), 1);
    // Ports count from 0, so 1 is LPT2.
    channel.PortNo = 1;
    EXPECT_TRUE(SendCodes("\x1b"
                          "E"));
    // Nothing to send counts as success.
    EXPECT_TRUE(SendCodes(""));
    EXPECT_EQ(Read("lpt2.out"), "\x1b"
                                "E");
    ::setenv("PLATEN_LPT2_STATUS", "0x28", 1);
    EXPECT_FALSE(SendCodes("\x1b"
                           "F")); // out of paper: not sent, and not shown as sent
    EXPECT_EQ(Read("lpt2.out"), "\x1b"
                                "E");

    Write("codes.prn", "kept|");
    ToFile("CODES.PRN");
    // The length is given because the codes hold a zero byte, at which a plain literal would end.
    EXPECT_TRUE(SendCodes(std::string("\x1b@\0", 3)));
    EXPECT_TRUE(AppendLineToOutput("line"));
    // 5 bytes were there before, then come 3 codes, 4 letters and CR LF: 14 in all. The line call
    // adds the CR LF, SendCodes adds nothing.
    EXPECT_EQ(Read("codes.prn"), std::string("kept|\x1b@\0line\r\n", 14));

    ::setenv("PLATEN_COM1", Path("com1.out").c_str(), 1);
    channel.OutMode = DosDevice;
    channel.OutName = "COM1";
    ASSERT_TRUE(OpenOutputDevice("COM1").Ok());
    EXPECT_TRUE(SendCodes("\x1b"
                          "G"));
    // A line of 300 characters must arrive whole, with a single CR LF at its end.
    EXPECT_TRUE(AppendLineToOutput(std::string(300, 'x')));
    EXPECT_TRUE(CloseOutputFile().Ok());
    EXPECT_FALSE(SendCodes("lost")); // nothing open: a failure
    ASSERT_TRUE(platform::CloseDevice(platform::DeviceId::COM1).Ok());
    EXPECT_EQ(Read("com1.out"), "\x1b"
                                "G" +
                                    std::string(300, 'x') + "\r\n");
}

TEST_F(OutputChannelTest, OutputFileOpensAtItsEndOrIsCreated) {
    ToFile("NEW.PRN");
    EXPECT_TRUE(AppendToOutput("one").Ok());
    EXPECT_TRUE(CloseOutputFile().Ok());
    // The first close leaves no output open, so a second one reports that instead of succeeding.
    EXPECT_EQ(CloseOutputFile().Error().code, platform::DosError::FileNotOpen);
    ToFile("NEW.PRN");
    EXPECT_TRUE(AppendToOutput("two").Ok());
    EXPECT_TRUE(CloseOutputFile().Ok());
    // The second opening went to the end of the file and did not empty it.
    EXPECT_EQ(Read("new.prn"), "onetwo");
    // A missing file is created, a missing directory is not.
    EXPECT_FALSE(OpenOutputAtEnd("D:\\NO\\SUCH\\DIR.PRN").Ok());
}

TEST_F(OutputChannelTest, DeviceReadyOnDevicesAndFiles) {
    ::setenv("PLATEN_COM1", Path("com1.out").c_str(), 1);
    EXPECT_TRUE(printerdata::DeviceReady("COM1"));
    ASSERT_TRUE(platform::CloseDevice(platform::DeviceId::COM1).Ok());
    // The test for readiness is itself a write: one CR goes out to the device.
    EXPECT_EQ(Read("com1.out"), "\r");
    ::setenv("PLATEN_COM1", "/dev/platen-no-such-port", 1);
    EXPECT_FALSE(printerdata::DeviceReady("COM1"));
    // A file keeps what it holds.
    Write("keep.txt", "precious");
    EXPECT_TRUE(printerdata::DeviceReady("D:\\KEEP.TXT"));
    EXPECT_EQ(Read("keep.txt"), "precious");
    EXPECT_FALSE(printerdata::DeviceReady("D:\\NO\\SUCH\\FILE"));
}

TEST_F(OutputChannelTest, DosPrinterWriteGoesToPrn) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    const std::uint8_t codes[] = {27, 'E'};
    std::size_t count = 2;
    // The count goes in as the number of bytes and comes out as the number written or, on failure,
    // as an error code. Only LPT1 has a path here, so finding the bytes there shows that PRN leads
    // to it.
    EXPECT_TRUE(printerdata::DosPrinterWrite(codes, count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Read("lpt1.out"), "\x1b"
                                "E");
    ::setenv("PLATEN_PRN", "/dev/platen-no-such-printer", 1);
    // DOS's code for a file not found is 2, the same number as the count above. Starting from 1
    // shows that the call really stored the code.
    count = 1;
    EXPECT_FALSE(printerdata::DosPrinterWrite(codes, count));
    EXPECT_EQ(count, static_cast<std::size_t>(platform::DosError::FileNotFound)); // the DOS code
}

TEST_F(OutputChannelTest, BiosPrinterLineInOneOrTwoWrites) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    EXPECT_TRUE(printerdata::BiosPrinterLine(0, "test"));
    // With CR LF this line comes to 255 bytes. In one write or two, the printer must get the same
    // bytes.
    EXPECT_TRUE(printerdata::BiosPrinterLine(0, std::string(253, 'y')));
    EXPECT_EQ(Read("lpt1.out"), "test\r\n" + std::string(253, 'y') + "\r\n");
    ::setenv("PLATEN_LPT1_STATUS", "0x28", 1);
    EXPECT_FALSE(printerdata::BiosPrinterLine(0, "test"));
}

TEST(SendResultMessage, EveryResultOnFilesAndPrinters) {
    // Built with a length, since appending the literal "\0" would add nothing. The failure
    // messages end in this byte; success, a stop by the user and an unknown result do not.
    const std::string end(1, '\0');
    // An empty target is called Printer in the message. The mode picks the wording: a channel that
    // is not ready reads "Can't open" for a file and "seems to be asleep" for a printer or device.
    struct Case {
        std::uint8_t result;
        std::uint8_t mode;
        const char* target;
        std::string message;
    } cases[] = {
        {SendDone, OutFile, "OUT.PRN", "A.TXT copied to OUT.PRN"},
        {SendDone, BiosPrinter, "", "A.TXT copied to Printer"},
        {SendStopped, DosDevice, "COM1", "Simon said STOP."},
        {SendCannotRead, OutFile, "OUT.PRN", "Can't read A.TXT" + end},
        {SendReadFailed, BiosPrinter, "", "Reading A.TXT interrupted" + end},
        {SendChannelNotReady, OutFile, "OUT.PRN", "Can't open OUT.PRN" + end},
        {SendChannelNotReady, BiosPrinter, "", "Printer seems to be asleep" + end},
        {SendOutputShort, OutFile, "OUT.PRN", "Ran out of space in OUT.PRN" + end},
        {SendOutputShort, DosDevice, "PRN", "PRN went to sleep" + end},
        {SendOutputFailed, OutFile, "OUT.PRN", "OUT.PRN may be scrambled." + end},
        {SendOutputFailed, BiosPrinter, "", "Printer went to sleep" + end},
        {7, OutFile, "OUT.PRN", "Dunno What"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendResultMessage(c.result, "A.TXT", c.target, c.mode), c.message)
            << int(c.result) << " " << int(c.mode);
}

TEST_F(OutputChannelTest, SendFileToThePrinterWithItsProgressLine) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    // 10000 + 1 + 3 + 1 = 10005 bytes, of which 10004 are sent. The literal is split because the e
    // of end would otherwise be read as part of the hexadecimal escape.
    Write("doc.txt", std::string(10000, 'd') + "\x1a"
                                               "end\x1a");
    SendOutcome outcome = SendFile("D:\\DOC.TXT", "");
    EXPECT_EQ(outcome.result, SendDone);
    EXPECT_EQ(outcome.message, "D:\\DOC.TXT copied to Printer");
    EXPECT_EQ(Read("lpt1.out"), std::string(10000, 'd') + "\x1a"
                                                          "end"); // only the last 26 goes
    std::string line = " Printing: D:\\DOC.TXT";
    // The name part fills 53 places from column 2, so the counter starts at column 55. The bytes
    // sent are right-aligned in 8 places.
    line.resize(53, ' ');
    line += "   10004/10005 bytes. ";
    line.resize(78, ' ');
    EXPECT_EQ(Row(24, 2, 78), line);
    const std::uint8_t frame = toolkit::FrameAttr();
    EXPECT_EQ(AttrAt(24, 2), frame);
    EXPECT_EQ(AttrAt(24, 55), frame); // the final total in the plain Frame attribute
    // 55 + 8: the cursor rests on the slash behind the number of bytes sent.
    EXPECT_EQ(platform::GetCursor(0).column + 1, 63);

    Write("empty.txt", "");
    outcome = SendFile("D:\\EMPTY.TXT", "");
    EXPECT_EQ(outcome.result, SendDone);
    // An empty file is still a finished copy, and its line shows 0 of 0.
    EXPECT_EQ(Row(24, 55, 18), "       0/0 bytes. ");
}

// A size of nine digits fills the progress line to the frame, never over it.
TEST_F(OutputChannelTest, ProgressLineOfAHugeFileStaysInsideTheFrame) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    const std::string huge = Write("huge.txt", "");
    ASSERT_EQ(::truncate(huge.c_str(), 400000000), 0); // sparse: nothing is written to disk
    const std::uint8_t frameLine[2] = {0xB3, toolkit::FrameAttr()};
    // Puts the frame's right line at row 24, column 80, where a progress line that is too long
    // would overwrite it.
    platform::StoreTextMemory(static_cast<std::size_t>(23 * 160 + 79 * 2), frameLine, 2);
    KeyAtTest(1, {27, false}); // Esc before the first block
    SendOutcome outcome = SendFile("D:\\HUGE.TXT", "");
    EXPECT_EQ(outcome.result, SendStopped);
    std::string line = " Printing: D:\\HUGE.TXT";
    line.resize(53, ' ');
    // This text has 25 characters and 53 + 25 = 78, the full width inside the frame. It is what
    // stands there before the first block has been sent.
    line += "Patience 400000000 bytes.";
    EXPECT_EQ(Row(24, 2, 78), line);
    EXPECT_EQ(Row(24, 80, 1), "\xB3"); // the frame's right line is still there
}

TEST_F(OutputChannelTest, SendFileToAFileAppends) {
    Write("out.prn", "old|");
    ToFile("OUT.PRN");
    Write("note.txt", "note");
    SendOutcome outcome = SendFile("D:\\NOTE.TXT", channel.OutName);
    EXPECT_EQ(outcome.result, SendDone);
    EXPECT_EQ(outcome.message, "D:\\NOTE.TXT copied to D:\\OUT.PRN");
    EXPECT_EQ(Read("out.prn"), "old|note");
    // A file as the target says Sending where the printer says Printing.
    EXPECT_EQ(Row(24, 2, 20), " Sending: D:\\NOTE.TX");
}

TEST_F(OutputChannelTest, EscStopsTheCopyAndKeepsWhatWasSent) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    Write("big.txt", std::string(3 * 4096, 'b'));
    KeyAtTest(1, {'x', false}); // another key is read and dropped
    // The 6 counts key tests, not blocks. If SendFile tested for keys more or less often, this
    // number would have to change with it.
    KeyAtTest(6, {27, false});  // Esc after the second block
    SendOutcome outcome = SendFile("D:\\BIG.TXT", "");
    EXPECT_EQ(outcome.result, SendStopped);
    EXPECT_EQ(outcome.message, "Simon said STOP.");
    EXPECT_EQ(keysRead, 2);
    EXPECT_EQ(Read("lpt1.out"), std::string(2 * 4096, 'b'));
    // Two of the three blocks of 4096 bytes were sent, and the counter stops there.
    EXPECT_EQ(Row(24, 55, 18), "    8192/12288 byt");
}

TEST_F(OutputChannelTest, SendFileFailures) {
    const std::string end(1, '\0');
    SendOutcome outcome = SendFile("D:\\MISSING.TXT", "");
    EXPECT_EQ(outcome.result, SendCannotRead);
    EXPECT_EQ(outcome.message, "Can't read D:\\MISSING.TXT" + end);

    Write("doc.txt", "text");
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    ::setenv("PLATEN_LPT1_STATUS", "0x10", 1); // busy: not ready, nothing is sent
    outcome = SendFile("D:\\DOC.TXT", "");
    EXPECT_EQ(outcome.result, SendChannelNotReady);
    EXPECT_EQ(outcome.message, "Printer seems to be asleep" + end);
    ::unsetenv("PLATEN_LPT1_STATUS");

    // A file on a drive that does not exist: nothing is read, no progress line.
    ToFile("OUT.PRN");
    // OUT.PRN on drive D is still open. The drive letter alone makes the channel count as not
    // ready.
    channel.OutDrive = 'Q';
    outcome = SendFile("D:\\DOC.TXT", "Q:\\OUT.PRN");
    EXPECT_EQ(outcome.result, SendChannelNotReady);
    EXPECT_EQ(outcome.message, "Can't open Q:\\OUT.PRN" + end);
    // Row 24 is still as blank as after SetUp, so the two failures before this one wrote no
    // progress line either.
    EXPECT_EQ(Row(24), std::string(80, ' '));

    // No room for a buffer: a failure, not an endless copy.
    channel.OutDrive = 'D';
    ::setenv("PLATEN_HEAP", "0", 1);
    outcome = SendFile("D:\\DOC.TXT", channel.OutName);
    EXPECT_EQ(outcome.result, SendReadFailed);
    ::unsetenv("PLATEN_HEAP");
    // The failed copy left the output empty.
    EXPECT_EQ(Read("out.prn"), "");

    // The system lets /dev/full be opened but refuses its writes for lack of space. Where it does
    // not exist, this part is skipped.
    if (std::filesystem::exists("/dev/full")) {
        ::setenv("PLATEN_LPT1", "/dev/full", 1);
        (void)platform::CloseDevice(platform::DeviceId::LPT1);
        // ToFile had turned the channel to a file. The reset brings back the printer on LPT1.
        ResetOutputChannel();
        outcome = SendFile("D:\\DOC.TXT", "");
        // The printer's readiness is judged by its status, so the failure shows only once data is
        // written.
        EXPECT_EQ(outcome.result, SendOutputShort);
        EXPECT_EQ(outcome.message, "Printer went to sleep" + end);
        EXPECT_EQ(platform::InitialisePrinter(0), 0x90);

        ::setenv("PLATEN_COM1", "/dev/full", 1);
        channel.OutMode = DosDevice;
        channel.OutName = "COM1";
        ASSERT_TRUE(OpenOutputDevice("COM1").Ok());
        outcome = SendFile("D:\\DOC.TXT", "COM1");
        EXPECT_EQ(outcome.result, SendChannelNotReady); // the device test's CR fails already
        EXPECT_EQ(outcome.message, "COM1 seems to be asleep" + end);
    }
}

TEST_F(OutputChannelTest, ReportPrinterTroubleMessages) {
    toolkit::WriteAt("menu row two", 2, 2, 0x17);
    std::vector<std::string> shown;
    // The row has to be copied while the message waits for its key, because the screen is put back
    // afterwards.
    onKeyRead = [&] { shown.push_back(Row(2)); };

    ::setenv("PLATEN_LPT1_STATUS", "0x90", 1);
    ReportPrinterTrouble(0x28); // the status given
    ReportPrinterTrouble(0);    // 0: a fresh status read
    channel.OutMode = OutFile;
    channel.OutName = "D:\\OUT.PRN";
    // With a file as output the status is not spelled out; the message names the file instead.
    ReportPrinterTrouble(0x28);
    ASSERT_EQ(shown.size(), 3u);
    auto centred = [](const std::string& text) {
        std::string row(80, ' ');
        // The text starts at column 41 less half its length, rounded down. "Printer says ready
        // ---Press any key" has 35 characters, so it starts at column 24. The rest of the row is
        // blank while the message is up.
        row.replace(static_cast<std::size_t>(40 - static_cast<int>(text.size()) / 2), text.size(),
                    text);
        return row;
    };
    EXPECT_EQ(shown[0],
              centred("Printer says I/O err, not selected, out of paper, busy ---Press any key"));
    EXPECT_EQ(shown[1], centred("Printer says ready ---Press any key"));
    EXPECT_EQ(shown[2], centred("D:\\OUT.PRN seems to be out to lunch. ---Press any key"));
    EXPECT_EQ(Row(2, 2, 12), "menu row two"); // the screen is back
    EXPECT_EQ(AttrAt(2, 2), 0x17);
}

TEST_F(OutputChannelTest, PressAnyKeyLayoutAndWaits) {
    const std::uint8_t frame = toolkit::FrameAttr();
    // A wait of 0 sets no time limit: the call returns once a key has been read.
    PressAnyKey("Test line sent to printer", 24, 0);
    EXPECT_EQ(keysRead, 1);
    const std::string text = "Test line sent to printer ---Press any key";
    // The text has 42 characters and starts at column 20. The message takes offsets 0 to 24, the
    // dashes with their blank 25 to 28, and the highlighted part 29 to 41.
    const int col = 41 - static_cast<int>(text.size()) / 2;
    EXPECT_EQ(Row(24, col, static_cast<int>(text.size())), text);
    EXPECT_EQ(AttrAt(24, col), frame);
    EXPECT_EQ(AttrAt(24, col + 28), frame);                     // " ---" stays plain
    EXPECT_EQ(AttrAt(24, col + 29), toolkit::Highlight(frame)); // "Press any key" stands out
    EXPECT_EQ(AttrAt(24, col + 41), toolkit::Highlight(frame));
    EXPECT_EQ(AttrAt(24, 2), frame);

    // With a wait and no key: row 24 is cleared afterwards and nothing is read.
    PressAnyKey("Done", 2, 300);
    EXPECT_EQ(keysRead, 1);
    EXPECT_EQ(Row(24, 2, 78), std::string(78, ' '));
    // The message itself stands on row 2 and is still there. Row 24 is cleared although nothing
    // was written to it by this call.
    EXPECT_NE(Row(2).find("Done ---Press any key"), std::string::npos);
    // A key pressed meanwhile is read.
    KeyAtTest(1, {'k', false});
    PressAnyKey("Done", 2, 2000);
    EXPECT_EQ(keysRead, 2);
}

TEST_F(OutputChannelTest, AskFileNameTidiesTheName) {
    std::deque<platform::BiosKey> typed;
    // The name is typed into the line editor, which reads from its own hook and not from the
    // fixture's key source.
    toolkit::SetKeyboardReader([&] {
        if (typed.empty()) return platform::BiosKey{13, 28};
        platform::BiosKey key = typed.front();
        typed.pop_front();
        return key;
    });
    ASSERT_TRUE(toolkit::LoadScript("", "", toolkit::ScriptVariant::KorvanDobbrin));
    auto ask = [&](std::string text, std::string name) {
        for (char c : text)
            typed.push_back({static_cast<std::uint8_t>(c), 0});
        // The name goes in as the proposal and comes back as the answer.
        AskFileName("Send what file? ", name);
        return name;
    };
    // Blanks around the name go, letters become capitals and the extension is held to three
    // characters.
    EXPECT_EQ(ask("  report.text \r", ""), "REPORT.TEX");
    EXPECT_EQ(Row(24, 3, 15), "Send what file?");
    // Three characters are kept after the first dot, and a second dot counts as one of them: b,
    // dot, c.
    EXPECT_EQ(ask("a.b.cdef\r", ""), "A.B.C");
    EXPECT_EQ(ask("\r", "old.txt"), "OLD.TXT"); // Enter keeps the proposed name
    // The mark for a cancelled edit comes through the tidying unchanged, so callers can still
    // recognise it.
    EXPECT_TRUE(toolkit::EditCancelled(ask("\x1b", "old.txt")));
    // The reader refers to the local queue and must be removed before that goes out of scope.
    toolkit::SetKeyboardReader({});
}

TEST_F(OutputChannelTest, FunctionKeyBarFollowsTheChannel) {
    // F9 names the output it would switch to, not the current one. F7 follows the current one,
    // with Print for the printer and Send for a file.
    EXPECT_EQ(FunctionKeyBar(), " F1 Help  F2 DOS   F3 Setup   F5 Test   F7 Print File  "
                                "F9 \xF7\xF7>File  <Esc> Quit ");
    channel.OutMode = OutFile;
    // One letter fewer at F7 and one more at F9, so both bars have the same length. The mode alone
    // decides; no file is open here.
    EXPECT_EQ(FunctionKeyBar(), " F1 Help  F2 DOS   F3 Setup   F5 Test   F7 Send File  "
                                "F9 \xF7\xF7>Prntr  <Esc> Quit ");
}
