#pragma once
// The Iterate command and its dialog, without a window: the seeds the selection gives, the maps
// of first images the user clicks (one cell per seed and map), the current cell, the dialog's
// commands and keys, its status line, and the preview rule rebuilt after every change. The
// desktop program shows this state in a window and sends it the user's clicks.

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// What the selection gives the Iterate command: the seeds (and the depth value of Iterate To
// Depth), the objects that can be clicked as images, and a stopping result (144..146) or a warning
// to show once the dialog is open (147).
struct IterateStart {
  Result result = kOk;
  Result warning = kOk;
  std::vector<SketchObject*> seeds;
  SketchObject* depthValue = nullptr;
  std::vector<SketchObject*> candidates;  // the seeds and what depends on them, in construction order
};
[[nodiscard]] IterateStart BeginIterate(Sketch& sketch, bool toDepth);

class IterateDialog {
 public:
  enum class Click { kTaken, kNotCandidate, kWrongType };

  IterateDialog(Sketch& sketch, IterateStart start);
  ~IterateDialog();  // an open dialog is cancelled
  IterateDialog(const IterateDialog&) = delete;
  IterateDialog& operator=(const IterateDialog&) = delete;

  [[nodiscard]] std::size_t SeedCount() const { return seeds_.size(); }
  [[nodiscard]] std::size_t MapCount() const { return cells_.size(); }
  [[nodiscard]] const std::vector<SketchObject*>& Seeds() const { return seeds_; }
  // The cell's object; null while it is empty (it then stands for its seed).
  [[nodiscard]] SketchObject* Cell(std::size_t map, std::size_t seed) const { return cells_[map][seed]; }
  [[nodiscard]] std::size_t CurrentMap() const { return currentMap_; }
  [[nodiscard]] std::size_t CurrentSeed() const { return currentSeed_; }

  // A click on an object in the sketch while the dialog is open.
  Click ClickObject(SketchObject& object);
  // What pointing at the object says (empty for a candidate of the right sort).
  [[nodiscard]] std::string PointingText(const SketchObject& object) const;

  [[nodiscard]] bool CanAddMap() const;
  void AddMap();
  [[nodiscard]] bool CanRemoveMap() const { return cells_.size() >= 2; }
  void RemoveMap();
  void IncreaseDepth();
  void DecreaseDepth();
  void SetFinalOnly(bool finalOnly);
  void SetNonPointOnly(bool nonPointOnly);
  void SetRandomPlacement(bool random);
  void NextSeed();
  void PreviousSeed();
  void SelectMap(std::size_t map);
  void ClearCell();

  [[nodiscard]] std::uint32_t Depth() const { return depth_; }
  [[nodiscard]] std::uint32_t DepthLimit() const;
  [[nodiscard]] bool FinalOnly() const { return finalOnly_; }
  [[nodiscard]] bool NonPointOnly() const { return nonPointOnly_; }
  [[nodiscard]] bool RandomPlacement() const { return randomPlacement_; }
  // Whether the preview met both point and other images (the image choice is offered), and
  // points on paths among the map images (the placement choice is offered).
  [[nodiscard]] bool OffersImageChoice() const { return pointImages_ && otherImages_; }
  [[nodiscard]] bool OffersPlacementChoice() const;
  [[nodiscard]] const std::string& Prompt() const { return prompt_; }
  [[nodiscard]] const std::string& Status() const { return status_; }
  [[nodiscard]] SketchObject* PreviewRule() const { return preview_; }
  [[nodiscard]] bool CanAccept() const { return preview_ != nullptr; }

  // OK: the final rule, one undo step; its existing, shown images are selected.
  [[nodiscard]] Result Accept();
  // Cancel: the preview goes and the seeds are selected again.
  void Cancel();

 private:
  void Rebuild();
  void RemovePreview();
  [[nodiscard]] bool SeedIsPoint(std::size_t seed) const;

  Sketch& sketch_;
  std::vector<SketchObject*> seeds_;
  SketchObject* depthValue_ = nullptr;
  std::vector<SketchObject*> candidates_;
  std::vector<std::vector<SketchObject*>> cells_;
  std::size_t currentMap_ = 0, currentSeed_ = 0;
  std::uint32_t depth_ = 3;
  bool finalOnly_ = false, nonPointOnly_ = false, randomPlacement_ = false;
  std::uint32_t dialogSeed_ = 0;
  bool pointImages_ = false, otherImages_ = false;
  bool open_ = true;
  SketchObject* preview_ = nullptr;
  std::string prompt_, status_;
};

}  // namespace plinthora
