#pragma once

#include <QString>

#include <optional>
#include <string>

namespace trellis::new_download {

// The text rules of the two new-download dialogs, kept apart from any window so that they can
// be checked on their own.

// Whether the whole text is an address the dialog accepts: http, https or ftp with a host, or a
// host name beginning with "www." (no scheme), each with an optional port and path.
bool MatchURL(const QString& text);

// The file name proposed for an address, as the address field shows it: empty when the text
// does not match; otherwise the last component of its path (percent-decoded, once more on the
// maker's own hosts), "index.html" for an empty one. What no Linux file name can hold ("/",
// NUL) becomes "_", and the name is cut to `max_bytes`.
QString proposedFileName(const QString& address, const QString& maker_domain, int max_bytes);

// A name given by the host, made fit to save: each of \ / : * ? " < > | and NUL becomes "_",
// then the name is cut to `max_bytes`.
QString handleFilename(const QString& name, int max_bytes);

// At most `max_bytes` bytes of UTF-8, cut between characters (a character and its combining
// marks stay together); a short extension (".zip") is kept at the end of a long name.
QString limitFileName(const QString& name, int max_bytes);

// The download button of the address dialog: the trimmed address matches and the trimmed name
// is not empty.
bool isTaskDownloadEnabled(const QString& address, const QString& name);
// The download button of the dialog for a known download: the trimmed name is not empty.
bool isExDownloadEnabled(const QString& name);

// Data of the host commands, compact JSON; none when a text cannot be written (not Unicode).
// Command 54: the three texts as they stand.
std::optional<std::string> taskJson(const QString& url, const QString& name, const QString& path);
// Command 55: the folder, "/" and the trimmed name, with the user's decision.
std::optional<std::string> finalJson(const QString& folder, const QString& name, bool confirm);

}  // namespace trellis::new_download
