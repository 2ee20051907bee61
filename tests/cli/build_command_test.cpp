#include "cli/build_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "ir/codec/graph_file.hpp"
#include "read_back.hpp"

namespace ovm::cli {
namespace {

struct PathCase {
  std::string source;
  std::string output;
};

class IrOutputPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(IrOutputPathTest, BesideTheSource) { EXPECT_EQ(ir_output_path(GetParam().source), GetParam().output); }

INSTANTIATE_TEST_SUITE_P(
    Paths, IrOutputPathTest,
    ::testing::Values(PathCase{"m.ovm", "m.ovmir.json"},                      // the current directory
                      PathCase{"models/m.ovm", "models/m.ovmir.json"},        // the source's directory
                      PathCase{"/abs/dir/m.ovm", "/abs/dir/m.ovmir.json"},
                      PathCase{"/m.ovm", "/m.ovmir.json"},
                      PathCase{"a.b.ovm", "a.b.ovmir.json"},                  // only the last extension goes
                      PathCase{"noext", "noext.ovmir.json"},
                      PathCase{".hidden", ".hidden.ovmir.json"},              // its only dot leads
                      PathCase{"dir/.hidden.ovm", "dir/.hidden.ovmir.json"},
                      PathCase{"models/", "models.ovmir.json"},
                      PathCase{"", "model.ovmir.json"},                       // no file name
                      PathCase{"/", "model.ovmir.json"},
                      PathCase{"up/..", "up/model.ovmir.json"},
                      PathCase{"..", "model.ovmir.json"}));

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A lowered model that would reach the size run refuses is not written, and an earlier file
// stays; one byte under that size it is written whole. The limit is brought down to the
// graph's own size so that no test writes 4 GiB.
TEST(WriteLoweredModelTest, RefusesAFileRunCouldNotRead) {
  namespace fs = std::filesystem;
  std::string made = (fs::temp_directory_path() / "ovm-lowered-size-XXXXXX").string();
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  fs::path dir = made;
  std::string target = (dir / "m.ovmir.json").string();
  std::ofstream(target) << "earlier";
  ir::ModelGraph graph;
  auto json = ir::model_graph_to_json(graph);
  ASSERT_TRUE(std::holds_alternative<std::string>(json));
  std::uint64_t size = std::get<std::string>(json).size();

  for (std::uint64_t limit : {std::uint64_t{1}, size / 2, size}) {
    ConsoleOutcome refused =
        run_on_console([&](Console& console) { return write_lowered_model("m.ovm", target, graph, limit, console); });
    EXPECT_EQ(refused.status, 1) << limit;
    EXPECT_EQ(refused.err,
              target + ": the lowered model would be 4 GiB or larger, which run cannot read, so it is not written\n")
        << limit;
    EXPECT_EQ(contents(target), "earlier") << limit;
  }
  ConsoleOutcome written =
      run_on_console([&](Console& console) { return write_lowered_model("m.ovm", target, graph, size + 1, console); });
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(contents(target), std::get<std::string>(json));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ovm::cli
