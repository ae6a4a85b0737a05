// The pictures the in-app picker offers, read from the gallery: paths and RGBA thumbnails, newest
// first. A separate unit because the interface's Image control and the media layer's decoded
// Image share a name, so the picker's drawing code cannot see the gallery's types. Main thread.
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
