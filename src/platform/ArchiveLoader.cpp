/*
 * Opens each sound archive on its own thread and hands the result back through a shared request.
 * The thread fills the request and then sets its done flag, and readers see nothing before that.
 * Finished threads are joined at the next Request, the remaining ones in the destructor.
 */
#include "platform/ArchiveLoader.h"

#include <exception>

namespace platform {

const std::string& ArchiveRequest::Error() const {
  static const std::string none;
  return IsDone() ? error_ : none;
}

std::shared_ptr<SoundArchive> ArchiveRequest::Archive() const {
  return IsDone() ? archive_ : nullptr;
}

void ArchiveRequest::Finish(std::shared_ptr<SoundArchive> opened, std::string reason) {
  archive_ = std::move(opened);
  error_ = std::move(reason);
  // Must come last: the release store pairs with the acquire load in IsDone, so a reader that sees
  // true also sees the archive and the error.
  done_.store(true, std::memory_order_release);
}

ArchiveLoader::~ArchiveLoader() {
  for (Opening& opening : openings_) opening.thread.join();
}

bool ArchiveLoader::Reusable(const ArchiveRequest& request) {
  // A request still opening is shared; one that failed has no archive and is therefore tried
  // again.
  if (!request.IsDone()) return true;
  const auto archive = request.Archive();
  return archive != nullptr && archive->IsLoaded();
}

std::shared_ptr<ArchiveRequest> ArchiveLoader::Request(const std::string& path, int version) {
  JoinFinished();
  // A new key creates a null entry here, filled below. The reference stays valid because map
  // entries do not move.
  std::shared_ptr<ArchiveRequest>& cached = requests_[{path, version}];
  if (cached != nullptr && Reusable(*cached)) return cached;

  cached = std::make_shared<ArchiveRequest>();
  auto request = cached;
  // The thread holds its own copies of the request and path, so it can finish even if the cache
  // entry is replaced.
  std::thread thread([request, path] {
    std::string error;
    std::shared_ptr<SoundArchive> archive;
    try {
      archive = SoundArchive::Open(path, error);
    } catch (const std::exception& e) {  // e.g. out of memory; must not end the process
      error = "cannot open sound archive '" + path + "': " + e.what();
    }
    request->Finish(std::move(archive), std::move(error));
  });
  openings_.push_back({std::move(request), std::move(thread)});
  return cached;
}

void ArchiveLoader::Unload(SoundArchive& archive) {
  archive.Unload();
  // Requests still opening report a null archive and so never match.
  std::erase_if(requests_, [&archive](const auto& item) { return item.second->Archive().get() == &archive; });
}

void ArchiveLoader::JoinFinished() {
  for (auto it = openings_.begin(); it != openings_.end();) {
    if (it->request->IsDone()) {
      // Joining has to precede the erase, since destroying a joinable std::thread ends the
      // process.
      it->thread.join();  // the thread has set `done` and is only returning
      it = openings_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
