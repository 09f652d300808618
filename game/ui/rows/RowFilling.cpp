/*
 * Fills desktop file rows and music rows from plain values, taking the lock rule, bar fill and
 * length text from ListRowRules. Outside texts go through SetLiteralText. Widgets a row lacks are
 * skipped, so a partly wired row still gets the rest.
 */
#include "game/ui/rows/RowFilling.h"

#include "engine/core/Log.h"
#include "game/ui/rows/ListRowRules.h"
#include "game/ui/rows/LiteralText.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/ui/rows/UITaskSlot.h"

namespace Varnholt::Strideon::UI {

namespace {
int gClickTag = 0;  // the click handlers' key tag
}

void ApplyDesktopFileRow(UITaskSlot& row, const TaskFileEntry& entry, bool completed, int completedUpTo, int index,
                         const std::string& downloadSprite, std::function<void()> onClick) {
  std::string title = entry.FullFileName;
  SetLiteralText(row.CreationDate.Get(), entry.CreationDate);
  SetLiteralText(row.Size.Get(), entry.Size);
  if (Rows::DesktopRowLocked(completedUpTo, index)) {
    if (row.Button) row.Button->SetInteractable(false);
    if (auto* manager = row.ButtonManager.Get()) engine::Destroy(manager);
    // Added to the local copy; the label is written once, after the branches have settled the
    // title.
    title += ".parts";
    if (row.Icon && !downloadSprite.empty()) {
      // A sprite that fails to load is logged and the rest of the row is still filled, bar
      // included.
      try {
        row.Icon->SetSprite(downloadSprite);
      } catch (const std::exception& e) {
        engine::Log::Error("task file row: " + std::string(e.what()));
      }
    }
    if (row.DownloadBar) row.DownloadBar->SetActive(true);
    if (auto* bar = row.DownloadProgress.Get()) {
      // The right anchor carries the fill and the zero width offset lets the anchors alone set the
      // bar's width; the vertical values are kept.
      bar->SetAnchorMax({Rows::DesktopDownloadFill(completedUpTo, index), bar->AnchorMax().y});
      bar->SetSizeDelta({0, bar->SizeDelta().y});
    }
  } else if (!completed) {
    // Reached only by open rows, so a locked task gets no bullet even though it is not completed.
    title = "\u2022 " + title;
  }
  SetLiteralText(row.Title.Get(), title);
  if (row.Button && onClick)
    row.Button->OnClick.AddListener(engine::HandlerKey::Tagged(&row, &gClickTag), std::move(onClick));
}

void ApplyMusicRow(UIMusicSlot& row, const std::string& title, const std::string& artist, float lengthSeconds,
                   std::function<void()> onClick) {
  SetLiteralText(row.Title.Get(), title);
  SetLiteralText(row.Artist.Get(), artist);
  if (row.Length) row.Length->SetText(Rows::TrackLengthText(lengthSeconds));
  if (row.Button && onClick)
    row.Button->OnClick.AddListener(engine::HandlerKey::Tagged(&row, &gClickTag), std::move(onClick));
}

}  // namespace Varnholt::Strideon::UI
