/*
 * Splits a numbered file name into its folder, the text around the number and a width, and
 * converts between numbers and names. name_of joins the parts again, and number_of accepts a name
 * only when name_of gives it back. The folder scan and the path test rest on that round trip,
 * which leaves each number a single spelling.
 */
#include "render/numbered_name.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "render/atomic_file.h"

namespace {
// Numbers and widths FFmpeg's reader keeps in an int.
constexpr int max_digits = 9;
}  // namespace

std::optional<NumberedName> NumberedName::parse(const std::string& name) {
  NumberedName n;
  const std::size_t slash = name.rfind('/');
  const std::size_t file = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = 0; i < file; ++i) {
    // A % needs its partner before the file name starts; ++i steps over the first, so "%%" adds
    // one % to the folder.
    if (name[i] == '%' && (i + 1 >= file || name[++i] != '%')) return std::nullopt;
    n.folder_ += name[i];
  }
  bool number = false;
  for (std::size_t i = file; i < name.size(); ++i) {
    std::string& text = number ? n.after_ : n.before_;
    if (name[i] != '%') {
      text += name[i];
      continue;
    }
    std::size_t j = i + 1;
    int width = 0;
    // The loop stops once the width exceeds 9, so it can't overflow: "%12d" reaches 12 and is
    // refused below, while "%05d" gives 5.
    while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])) && width <= max_digits) {
      width = 10 * width + (name[j++] - '0');
    }
    // j == i + 1 admits only a bare "%%"; "%5%" is refused.
    if (j < name.size() && name[j] == '%' && j == i + 1) {
      text += '%';
    } else if (j < name.size() && name[j] == 'd' && !number && width <= max_digits) {
      number = true;
      n.width_ = width;
    } else {
      return std::nullopt;
    }
    i = j;
  }
  if (!number) return std::nullopt;
  return n;
}

std::string NumberedName::name_of(long number) const {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width_) digits.insert(0, width_ - digits.size(), '0');
  return folder_ + before_ + digits + after_;
}

std::optional<long> NumberedName::number_of(const std::string& file_name) const {
  // The size test leaves at least one character for the number and keeps the texts before and
  // after it from overlapping.
  if (file_name.size() <= before_.size() + after_.size() || !file_name.starts_with(before_) ||
      !file_name.ends_with(after_)) {
    return std::nullopt;
  }
  const std::string digits = file_name.substr(before_.size(), file_name.size() - before_.size() - after_.size());
  // Nine digits at most keep std::stol within range.
  if (digits.size() > max_digits ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  const long number = std::stol(digits);
  // Only the spelling name_of gives: 007 for %03d, not 0007.
  if (folder_ + file_name != name_of(number)) return std::nullopt;
  return number;
}

std::optional<NumberedRun> find_numbered_run(const NumberedName& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entry(name.folder().empty() ? fs::path(".") : fs::path(name.folder()), error);
  std::optional<NumberedRun> run;
  long count = 0;
  // One pass, holding nothing per picture: a folder may hold any number of them.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::optional<long> number = name.number_of(entry->path().filename().string());
    if (!number) continue;
    ++count;
    if (!run) run = NumberedRun{*number, *number, 0};
    run->first = std::min(run->first, *number);
    run->last = std::max(run->last, *number);
  }
  if (!run) return std::nullopt;
  // Each number has one spelling and so is counted once; a count equal to the span therefore means
  // no gap. Files 1, 2 and 5 span 5 but count 3: last falls back to 2 and left_out becomes 1.
  if (run->last - run->first + 1 != count) {
    // A gap: the run ends before the first missing number.
    const long highest = run->last;
    run->last = run->first;
    while (run->last < highest && fs::exists(name.name_of(run->last + 1), error)) ++run->last;
    run->left_out = count - (run->last - run->first + 1);
  }
  return run;
}

bool numbered_by(const std::string& pattern, const std::string& path) {
  const std::optional<NumberedName> name = NumberedName::parse(pattern);
  if (!name) return false;
  const std::filesystem::path file = canonical_name(path);
  const std::string file_name = file.filename().string();
  // Only the file name is matched against the pattern; the folders are compared in canonical form,
  // so different spellings of one folder agree.
  return name->number_of(file_name) && canonical_name(name->folder() + file_name) == file;
}
