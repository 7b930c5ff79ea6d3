// Where the shutter's photos go and what they are called: the folder from the environment or
// the command line, made when missing; a name by date and time that never replaces a file; a
// folder that cannot take a photo reported, with nothing written; and the note the player reads.

#include "app/window/PhotoFile.h"

#include "app/window/PhotoNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace app::window {
namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so Moment(2026, 12, 25, 12, 34, 56) stores 126
// and 11. The fields not set here, the weekday and the daylight saving flag among them, stay zero.
std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Reads the raw bytes, so a photo can be compared with png_ exactly. A file that cannot be opened
// gives an empty string, which then fails the comparison instead of throwing.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PhotoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at the same time out of each
        // other's folders. An id can come round again, so what an earlier run left under the same
        // name is removed first.
        dir_ = fs::temp_directory_path() /
               ("serpentine-photo-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    // Compared byte for byte after a save; no test here decodes it as a picture.
    const std::vector<unsigned char> png_{0x89, 'P', 'N', 'G', 1, 2, 3};
};

TEST_F(PhotoFileTest, TheFolderComesFromThePicturesFolderOfTheEnvironment) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        fs::path folder;
    };
    const Case cases[] = {
        {"the XDG pictures folder",
         {{"XDG_PICTURES_DIR", "/media/pics"}, {"HOME", "/home/ann"}},
         "/media/pics/Serpentine"},
        {"a relative XDG folder is ignored",
         {{"XDG_PICTURES_DIR", "pics"}, {"HOME", "/home/ann"}},
         "/home/ann/Pictures/Serpentine"},
        {"an empty XDG folder is ignored",
         {{"XDG_PICTURES_DIR", ""}, {"HOME", "/home/ann"}},
         "/home/ann/Pictures/Serpentine"},
        {"no XDG folder", {{"HOME", "/home/ann"}}, "/home/ann/Pictures/Serpentine"},
        {"no home either", {}, "./Pictures/Serpentine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers as getenv does: null for a name that is not set, and an empty string for one set
        // to nothing, so the two cases stay distinct. The pointer is into the map's own string,
        // which outlives the call.
        const auto read = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found != c.environment.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(DefaultPhotoDir(read), c.folder);
    }
}

TEST_F(PhotoFileTest, PhotosAreNamedByTheirTimeAndNeverReplaceAFile) {
    // Single digits are padded to two, so names of the same form sort by time.
    EXPECT_EQ(PhotoFileName(Moment(2027, 1, 2, 3, 4, 5)), "Serpentine 2027-01-02 03-04-05.png");

    // The folder is made when missing, its parents too.
    const fs::path folder = dir_ / "Pictures" / "Serpentine";
    const std::tm taken = Moment(2026, 12, 25, 12, 34, 56);
    // Neither "Pictures" nor "Serpentine" exists under dir_ yet, so this save has to make both.
    const PhotoOutcome first = SavePhoto(folder, taken, png_);
    ASSERT_TRUE(first.saved) << first.whyNot;
    EXPECT_EQ(first.path, folder / "Serpentine 2026-12-25 12-34-56.png");
    EXPECT_EQ(Contents(first.path), std::string(png_.begin(), png_.end()));

    // Within the same second: the next free copy; a file of someone else's stays as it is.
    std::ofstream(folder / "Serpentine 2026-12-25 12-34-56-3.png") << "not ours";
    // The plain name is taken, so this save gets -2. The next one finds -2 and the foreign -3 in
    // use and gets -4.
    const PhotoOutcome second = SavePhoto(folder, taken, png_);
    const PhotoOutcome fourth = SavePhoto(folder, taken, png_);
    EXPECT_EQ(second.path, folder / "Serpentine 2026-12-25 12-34-56-2.png");
    EXPECT_EQ(fourth.path, folder / "Serpentine 2026-12-25 12-34-56-4.png");
    EXPECT_EQ(Contents(folder / "Serpentine 2026-12-25 12-34-56-3.png"), "not ours");
    EXPECT_EQ(Contents(first.path), std::string(png_.begin(), png_.end()));
}

TEST_F(PhotoFileTest, AFolderThatCannotTakeAPhotoIsReportedAndNothingIsWritten) {
    std::ofstream(dir_ / "file") << "a file, not a folder";
    struct Case {
        const char* what;
        fs::path folder;
        const char* reason;
    };
    // The first two folders fail when they are made, since a file stands in the way. /proc already
    // exists, so that step passes and the failure comes from writing the photo itself.
    const Case cases[] = {
        {"under a file", dir_ / "file" / "Serpentine", "cannot create the folder"},
        {"a file itself", dir_ / "file", "cannot create the folder"},
        // Even the superuser cannot make files in /proc.
        {"a folder no file can be made in", "/proc", "cannot write in the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoOutcome outcome = SavePhoto(c.folder, Moment(2026, 1, 1, 0, 0, 0), png_);
        EXPECT_FALSE(outcome.saved);
        // On failure the path is the folder asked for, where a successful save gives the photo's
        // full file name.
        EXPECT_EQ(outcome.path, c.folder);
        // Only a part is matched, because the text may carry more detail after the reason.
        EXPECT_NE(outcome.whyNot.find(c.reason), std::string::npos) << outcome.whyNot;
    }
    EXPECT_EQ(Contents(dir_ / "file"), "a file, not a folder");
}

TEST_F(PhotoFileTest, TheNoteSaysWhereThePhotoWentInBothLanguagesForAFewSeconds) {
    PhotoNotice notice;
    // Language 1 is English and 0 is Russian. Before the first Show there is no note at all.
    EXPECT_TRUE(notice.Text(1, 0.0).empty());
    notice.Show({true, "/home/ann/Pictures/Serpentine/a.png", {}}, 10.0);
    EXPECT_EQ(notice.Text(1, 10.0), "Photo saved: /home/ann/Pictures/Serpentine/a.png");
    EXPECT_EQ(notice.Text(0, 10.0), "Фото сохранено: /home/ann/Pictures/Serpentine/a.png");
    // Half a second before the end the note is half faded, and at kShownSeconds exactly its text
    // is already empty.
    EXPECT_FLOAT_EQ(notice.Opacity(10.0 + PhotoNotice::kShownSeconds - 0.5), 0.5f);
    EXPECT_TRUE(notice.Text(1, 10.0 + PhotoNotice::kShownSeconds).empty());

    // The note gives the folder in its own words and leaves out the detail in brackets, so "(No
    // space)" does not reach the player.
    notice.Show({false, "/media/full", "cannot write in the folder /media/full (No space)"}, 20.0);
    EXPECT_EQ(notice.Text(1, 20.5), "Photo not saved: cannot write to the folder /media/full");
    EXPECT_EQ(notice.Text(0, 20.5), "Фото не сохранено: нельзя записать в папку /media/full");
}

} // namespace
} // namespace app::window
