// The pictures the in-app picker offers, read from the gallery: paths and RGBA thumbnails, newest
// first, in plain types the picker's drawing code can hold. Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Gallery;

struct ListedPicture {
    std::string path;
    int width = 0, height = 0;           // thumbnail pixels
    std::vector<std::uint8_t> rgba;      // thumbnail, 4 bytes a pixel, top row first
};

class PictureList {
public:
    static std::vector<ListedPicture> read(const Gallery& gallery, int thumbnailSide);
    static std::string folderName(const Gallery& gallery);  // the gallery's pictures folder
};
