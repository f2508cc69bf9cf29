# Sound clip decoding and sound archives, for the platform library.
# Paths are relative to src/platform.
find_package(Threads REQUIRED)  # ArchiveLoader opens archives on threads of its own

set(PLATFORM_AUDIO_SOURCES
  ClipDecoder.cpp
  SoundArchive.cpp
  ArchiveLoader.cpp
)
set(PLATFORM_AUDIO_LIBS
  SDL2::SDL2
  PkgConfig::LIBZIP
  PkgConfig::VORBISFILE
  Threads::Threads
)
