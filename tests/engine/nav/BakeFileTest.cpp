// Bakes kept in the bake folder between runs: a second world over the same scene loads the
// first one's file, a file that is damaged, cut short, of another version or of other
// content is baked again (and replaced), never loaded.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/nav/BakeFile.h"
#include "engine/nav/NavWorld.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// The test world in a fresh run, with the bake folder in a folder of its own.
class BakeFolderTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("griya-bakes-" + std::to_string(::getpid()));
    fs::path before = NavWorld::BakeFolder();
    void SetUp() override {
        fs::remove_all(folder);
        NavWorld::SetBakeFolder(folder);
    }
    void TearDown() override {
        NavWorld::SetBakeFolder(before);
        fs::remove_all(folder);
    }

    // Bakes the test world (plus `extra` when given) in a new run: where it came from, and
    // whether the navmesh holds a path around building A.
    struct Result {
        NavWorld::BakeSource source;
        uint64_t key;
        bool walks;
    };
    Result BakeInNewRun(const std::function<void()>& extra = {}) {
        Harness h;
        TestWorld world;
        if (extra) extra();
        auto& nav = NavWorld::Current();
        EXPECT_TRUE(nav.Bake());
        NavMeshPath path;
        bool walks = NavMesh::CalculatePath({0, 0, 12}, {0, 0, 28}, NavMesh::AllAreas, path) &&
                     path.status == NavMeshPathStatus::PathComplete && path.Length() > 22.0f;
        return {nav.lastBakeSource(), nav.lastBakeHash(), walks};
    }
};

TEST_F(BakeFolderTest, ASecondRunLoadsTheBakeTheFirstOneKept) {
    Result first = BakeInNewRun();
    EXPECT_EQ(first.source, NavWorld::BakeSource::Baked);
    EXPECT_TRUE(first.walks);
    const fs::path file = nav::BakeFilePath(folder, first.key);
    ASSERT_TRUE(fs::exists(file));
    const std::string kept = Bytes(file);

    Result second = BakeInNewRun();
    EXPECT_EQ(second.key, first.key);
    EXPECT_EQ(second.source, NavWorld::BakeSource::Disk);
    EXPECT_TRUE(second.walks);
    EXPECT_EQ(Bytes(file), kept) << "a loaded bake is not written again";
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path(), file) << "no temporary file is left behind";

    // Within one world, the same scene again comes from the world's own bakes.
    Harness h;
    TestWorld world;
    ASSERT_TRUE(NavWorld::Current().Bake());
    ASSERT_TRUE(NavWorld::Current().Bake());
    EXPECT_EQ(NavWorld::Current().lastBakeSource(), NavWorld::BakeSource::Memory);

    // Without a folder nothing is read or kept.
    NavWorld::SetBakeFolder({});
    fs::remove_all(folder);
    EXPECT_EQ(BakeInNewRun().source, NavWorld::BakeSource::Baked);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(BakeFolderTest, ABakeFileThatIsNotSoundIsBakedAgainAndReplaced) {
    Result first = BakeInNewRun();
    const fs::path file = nav::BakeFilePath(folder, first.key);
    const std::string good = Bytes(file);
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    // One byte of the file changed (the file is far longer than `at`).
    auto flip = [](size_t at, char bits) {
        return [at, bits](std::string b) {
            if (at < b.size()) b.at(at) = static_cast<char>(b.at(at) ^ bits);
            return b;
        };
    };
    const Case cases[] = {
        {"one byte of the data flipped", flip(good.size() / 2, 0x40)},
        {"cut short in the data", [](std::string b) { return b.substr(0, b.size() - 7); }},
        {"cut short in the header", [](std::string b) { return b.substr(0, 20); }},
        {"empty", [](std::string) { return std::string(); }},
        {"bytes past the data", [](std::string b) { return b + "more"; }},
        {"another format", flip(8, 0x7f)},
        {"not a bake at all", [](std::string b) { return std::string(b.size(), 'x'); }},
        {"the size field lies", flip(24, 0x01)},
    };
    for (const auto& c : cases) {
        Put(file, c.damage(good));
        Result r = BakeInNewRun();
        EXPECT_EQ(r.source, NavWorld::BakeSource::Baked) << c.what;
        EXPECT_TRUE(r.walks) << c.what;
        EXPECT_EQ(Bytes(file), good) << c.what << ": the sound bake replaces it";
    }
}

TEST_F(BakeFolderTest, TheBakeOfOtherContentIsNotTaken) {
    // A wall across the route, kept under the key of the plain test world: the file speaks
    // of other content, so the plain world bakes its own.
    auto blocked = [] { TestWorld::Box("Blocker", {0, 1, 10}, {60, 2, 1}, "Default"); };
    Result plain = BakeInNewRun();
    Result other = BakeInNewRun(blocked);
    ASSERT_NE(other.key, plain.key);
    const fs::path plainFile = nav::BakeFilePath(folder, plain.key);
    fs::copy_file(nav::BakeFilePath(folder, other.key), plainFile, fs::copy_options::overwrite_existing);

    Result again = BakeInNewRun();
    EXPECT_EQ(again.source, NavWorld::BakeSource::Baked);
    EXPECT_TRUE(again.walks);
    std::vector<unsigned char> data;
    std::string why;
    EXPECT_TRUE(nav::ReadBakeFile(plainFile, plain.key, data, &why)) << why;
    EXPECT_FALSE(nav::ReadBakeFile(plainFile, other.key, data, &why));
    EXPECT_EQ(BakeInNewRun(blocked).source, NavWorld::BakeSource::Disk);
}

}  // namespace
