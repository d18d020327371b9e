// Feeds arbitrary bytes to the menu-definition reader, as a document's menu block would come. The
// reader answers one of its four results; a refused definition leaves the menus as they were; an
// accepted one gives menus whose records point at each other consistently, whose command items have
// rows and refresh groups, and whose items can all be computed for a page with a selection.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/construct.h"
#include "core/sketch.h"
#include "display/command_table.h"
#include "display/menus.h"

namespace {

using namespace plinthora;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A page with two objects placed at (0, 0) and (100, 0) and the segment between them. The segment
// and a are selected and the sketch is made current, so items that need a selection have one.
struct Page {
  Page() {
    document.pages.push_back(CreateSketch(&document));
    sketch = document.pages.front().get();
    SetCurrentSketch(sketch);
    SketchObject* a = Construct(*sketch, ConstructRequest{}).object;
    SketchObject* b = Construct(*sketch, ConstructRequest{}).object;
    a->point() = {0, 0};
    b->point() = {100, 0};
    ConstructRequest segment;
    segment.construction = Construction::kSegment;
    segment.parents = {a, b};
    SketchObject* ab = Construct(*sketch, std::move(segment)).object;
    Select(*sketch, *ab);
    Select(*sketch, *a);
  }
  Document document;
  Sketch* sketch = nullptr;
};

// Menu 0 hangs from nothing, and each other menu must be the submenu of the item at its
// parentItem. Each listed item must name its menu and position back and appear in one menu only. A
// command item must also have a row in range that matches its command number.
void CheckMenus(const MenuBar& bar) {
  if (bar.menus.empty()) Fail("accepted menus without a menu bar");
  std::set<int> listed;
  for (std::size_t m = 0; m < bar.menus.size(); ++m) {
    const Menu& menu = bar.menus[m];
    if (m > 0 && (menu.parentItem < 0 || static_cast<std::size_t>(menu.parentItem) >= bar.items.size() ||
                  bar.items[static_cast<std::size_t>(menu.parentItem)].submenu != static_cast<int>(m)))
      Fail("a menu does not hang from its submenu item");
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      const int index = menu.items[i];
      if (index < 0 || static_cast<std::size_t>(index) >= bar.items.size()) Fail("a menu lists an item that is not there");
      const MenuItem& item = bar.items[static_cast<std::size_t>(index)];
      if (item.menu != static_cast<int>(m) || item.position != static_cast<int>(i)) Fail("an item's place is wrong");
      if (!listed.insert(index).second) Fail("an item is listed twice");
      if (item.type == MenuItemType::kCommand &&
          (item.row < 0 || item.row >= kCommandRowCount || RowOfCommandNumber(item.commandNumber) != item.row))
        Fail("a command item without its row");
    }
  }
  // Each group is a chain through nextInGroup that ends at a negative index; an item met a second
  // time, in any group, fails, which also stops a cycle.
  std::set<int> grouped;
  for (int head : bar.groupHeads) {
    for (int i = head; i >= 0; i = bar.items[static_cast<std::size_t>(i)].nextInGroup) {
      if (static_cast<std::size_t>(i) >= bar.items.size() || !grouped.insert(i).second) Fail("a refresh group is broken");
      if (bar.items[static_cast<std::size_t>(i)].type != MenuItemType::kCommand) Fail("a refresh group holds a non-command");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The page is built once and shared by every input; the session is new for each input.
  static Page page;
  CommandSession session;
  session.environment.sketch = page.sketch;
  session.environment.document.open = true;
  // The default build gives the item count and the Graph menu that a refused definition must leave
  // unchanged.
  if (MenuBuild(session, DefaultMenuDefinition()) != MenuBuildResult::kBuilt) Fail("the default menus do not build");
  const std::size_t defaultItems = session.bar.items.size();

  // The fuzz bytes are built over the same session, on top of the default menus.
  const MenuBuildResult result = MenuBuild(session, std::span<const std::uint8_t>(data, size));
  switch (result) {
    case MenuBuildResult::kBuilt:
    case MenuBuildResult::kIncomplete:
      CheckMenus(session.bar);
      (void)MenuRefreshAll(session);
      for (int group = 0; group < kRefreshGroupCount; ++group) (void)MenuRefresh(session, group);
      break;
    case MenuBuildResult::kNoMemory:
    case MenuBuildResult::kDamaged:
      // For a refused definition, the item count must equal the default's and the Graph menu must
      // still be found.
      if (session.bar.items.size() != defaultItems || session.bar.FindMenu("Graph") == nullptr)
        Fail("a refused definition changed the menus");
      break;
    default:
      Fail("an unknown result");
  }
  return 0;
}
