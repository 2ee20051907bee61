#include "sema/validate/process_places.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/parser.hpp"

namespace ovm::sema {
namespace {

// A walk finds what the index finds at every point of it: the reservoir met last is only a
// first guess, and a second block of a name met later never answers for that name.
TEST(ReservoirsInWalkTest, FindsWhatTheIndexFindsAtEveryStep) {
  std::string text =
      "RESERVOIR Sea\n    volume 1 L\n\nRESERVOIR Lake\n    volume 1 L\n\n"
      "PROCESS Mix\n    type reduction\n\nRESERVOIR Sea\n    volume 2 L\n\nRESERVOIR River\n    volume 1 L\n";
  syntax::ParseOutput tree = syntax::parse_source(text, 0);
  ASSERT_TRUE(tree.diagnostics.empty());
  Resolution resolution = resolve_model(tree, Profile::Core);
  const ReservoirIndex index = index_reservoirs(tree, resolution);
  ASSERT_EQ(index.blocks.size(), 3u);
  ReservoirsInWalk walk(index);
  auto same_at_every_name = [&](std::size_t step) {
    for (std::string_view name : {"Sea", "Lake", "River", "Ocean", "sea"}) {
      EXPECT_EQ(walk.find(name), find_reservoir(index, name)) << name << " after block " << step;
    }
  };
  same_at_every_name(0);
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    walk.meet(tree.blocks[i]);
    same_at_every_name(i + 1);
  }
  EXPECT_EQ(walk.find("Sea"), &tree.blocks[0]);
}

}  // namespace
}  // namespace ovm::sema
