#include "compiler/encode/ffmpeg_errors.h"

#include <cstdarg>
#include <mutex>
#include <utility>

extern "C" {
#include <libavutil/log.h>
}

namespace {
std::mutex kept_mutex;  // decoders may log from their own threads
std::string kept;

void keep(void* object, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int prefix = 0;  // without the "[png @ 0x...]" of the object
  av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // A name quoted in it must not break the line.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  const std::lock_guard lock(kept_mutex);
  // The first is the cause; what follows tells of its consequences.
  if (kept.empty()) kept = std::move(text);
}
}  // namespace

void keep_ffmpeg_errors() {
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(keep);
}

std::string take_ffmpeg_error() {
  const std::lock_guard lock(kept_mutex);
  return std::exchange(kept, {});
}
