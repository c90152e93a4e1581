/*
 * Checks how log lines are laid out, cut, encoded and written to disk. The log is one shared
 * instance, so each test calls Release before logging to drop what earlier code left in it. Files
 * are written relative to the working directory, which is why the tests that save first move into
 * a temporary one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "tests/support/TestSupport.h"

using kovolib::SystemLog;

TEST(SystemLog, FileNamesAndLineLayout) {
    testsupport::TempDir dir;
    // Declared after dir so that it is destroyed first, before the directory itself goes away.
    testsupport::ScopedChdir cd(dir.path());

    SystemLog::Release();
    SystemLog::WriteFile("%s", "");  // nothing logged: an empty file still replaces an old one
    EXPECT_EQ(testsupport::ReadText("SYSTEM_LOG.log"), "");

    SystemLog::Instance().Printf("\n=== Direct3D Initialize ===");
    SystemLog::Instance().Printf("--- Initialize ok ---\n");
    // Printf ends each entry with a newline of its own, so the entry above that already carries
    // one leaves a blank line.
    SystemLog::Instance().Printf("value %d", 7);
    SystemLog::WriteFile("%s", "");
    EXPECT_EQ(testsupport::ReadText("SYSTEM_LOG.log"), "\n=== Direct3D Initialize ===\n--- Initialize ok ---\n\nvalue 7\n");
    SystemLog::WriteFile("run%d", 2);
    // Saving does not clear the log, so a second file gets the same text.
    EXPECT_EQ(testsupport::ReadText("run2.log"), testsupport::ReadText("SYSTEM_LOG.log"));

    SystemLog::Release();
    SystemLog::Instance().Printf("fresh");
    EXPECT_EQ(SystemLog::Instance().Text(), "fresh\n");

    // A log that cannot be written says so on standard error instead of vanishing.
    ASSERT_EQ(mkdir("taken.log", 0755), 0);
    testing::internal::CaptureStderr();
    SystemLog::WriteFile("%s", "taken");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SystemLog::SaveAs Error::taken.log cannot be written"),
              std::string::npos);
}

TEST(SystemLog, LongTextIsCutAndNeverUsedAsAFormat) {
    SystemLog::Release();
    const std::string longText(400, 'x');
    SystemLog::Instance().Printf("%s", longText.c_str());
    EXPECT_EQ(SystemLog::Instance().Text(), std::string(255, 'x') + "\n");

    char buffer[kovolib::kFormatBufferSize + 16];
    std::memset(buffer, '#', sizeof(buffer));
    // The result is the stored length, 255, and not the 400 that snprintf would return. The
    // terminator takes index 255, and the filler at 256 shows that nothing is written past it.
    EXPECT_EQ(kovolib::FormatString(buffer, "%s", longText.c_str()), 255);
    EXPECT_EQ(buffer[255], '\0');
    EXPECT_EQ(buffer[256], '#');

    SystemLog::Release();
    kovolib::ErrorCapture errors;
    // The message must be logged as plain text: taken as a format, its %s and %n would read
    // arguments that were never passed.
    kovolib::ReportError("Error", "100% %s %n");
    EXPECT_EQ(SystemLog::Instance().Text(), "Error: 100% %s %n\n");
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].caption, "Error");
}

TEST(SystemLog, LogFileLeavesAsUtf8) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd(dir.path());
    SystemLog::Release();
    SystemLog::Instance().AddLine("\x83\x65\x83\x58\x83\x67");  // "テスト" in cp932
    SystemLog::WriteFile("%s", "");
    // Three two-byte characters go in and come out as three bytes each in the file.
    EXPECT_EQ(testsupport::ReadText("SYSTEM_LOG.log"), "テスト\n");
}
