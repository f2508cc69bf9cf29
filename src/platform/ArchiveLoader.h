#pragma once
// Opens sound archives off the main thread. A request completes over later frames:
// poll IsDone() once a frame, then read Error() or Archive().
//
// Requests are cached by (path, version). Asking again for the same pair while the
// archive from an earlier request is loaded (or still opening) gives that same request
// back, so several owners share one archive. Once that archive is unloaded the next
// request opens the file again; a new version always does, which is how a rebuilt
// archive at the same path gets picked up.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SoundArchive.h"

namespace platform {

class ArchiveRequest {
 public:
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Why the open failed; empty on success and while not done.
  const std::string& Error() const;
  // The opened archive; nullptr while not done and on failure.
  std::shared_ptr<SoundArchive> Archive() const;

 private:
  friend class ArchiveLoader;
  void Finish(std::shared_ptr<SoundArchive> opened, std::string reason);

  // Written by the opening thread before `done_` is set, read only after.
  std::shared_ptr<SoundArchive> archive_;
  std::string error_;
  std::atomic<bool> done_{false};
};

// Main thread only (the opens themselves run on threads of their own).
class ArchiveLoader {
 public:
  ArchiveLoader() = default;
  // Waits for opens still running, so no thread outlives the loader.
  ~ArchiveLoader();
  ArchiveLoader(const ArchiveLoader&) = delete;
  ArchiveLoader& operator=(const ArchiveLoader&) = delete;

  std::shared_ptr<ArchiveRequest> Request(const std::string& path, int version);
  // Unloads `archive` (see SoundArchive::Unload) and drops it from the cache.
  void Unload(SoundArchive& archive);

 private:
  struct Opening {
    std::shared_ptr<ArchiveRequest> request;
    std::thread thread;
  };

  static bool Reusable(const ArchiveRequest& request);
  void JoinFinished();

  std::map<std::pair<std::string, int>, std::shared_ptr<ArchiveRequest>> requests_;
  std::vector<Opening> openings_;
};

}  // namespace platform
