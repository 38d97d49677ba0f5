/*
 * Puts the errors of a folder search into words for a handler that takes a folder and a reason.
 * Reporter wraps that handler in the form FolderSearcher calls, and ReasonOf supplies the reason
 * at each call.
 */
#include "folder_search_messages.h"

#include "display_name.h"
#include "resource_text.h"
#include "streams.h"

DIGESTOR_RESOURCESTRING(scannotlistfolder, "uFolderSearch", "Cannot list folder \"%s\". %s");
DIGESTOR_RESOURCESTRING(sfoldermoved, "uFolderSearch", "It was moved while it was searched; not searched in it: %s");

namespace {
// The comma expression gives the constant a value, so the registration runs as part of its
// initialisation.
const bool kRegistered = (RegisterResourceStrings({&scannotlistfolder, &sfoldermoved}), true);

// The reason the handler gets: the system's text, or what a move left unsearched.
std::string ReasonOf(const FolderSearchError& error) {
  if (!error.moved) return SystemErrorText(error.error);
  std::string left;
  for (const std::string& name : error.not_searched) {
    if (!left.empty()) left += ", ";
    left += '"' + NameForDisplay(name) + '"';
  }
  return FillPlaceholders(Translated(sfoldermoved), {left});
}

FolderSearcher::ErrorHandler Reporter(FolderSearchWithMessages::ErrorHandler on_error) {
  // An empty handler stays empty: wrapped, it would pass the searcher's test for a handler, and
  // calling it would throw.
  if (!on_error) return {};
  return [on_error = std::move(on_error)](const FolderSearchError& error) { on_error(error.folder, ReasonOf(error)); };
}

}  // namespace

std::string FolderErrorText(const std::string& folder, const std::string& reason) {
  return FillPlaceholders(Translated(scannotlistfolder), {NameForDisplay(folder), reason});
}

FolderSearchWithMessages::FolderSearchWithMessages(const std::string& folder, ErrorHandler on_error)
    : search_(folder, Reporter(std::move(on_error))) {}
