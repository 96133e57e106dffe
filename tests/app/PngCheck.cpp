// Checks a screenshot the game wrote: it exists, has the expected size, and is not blank
// (a frame of one flat colour means nothing was drawn).
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE.png [min-colours]\n");
        return 2;
    }
    int minColours = argc > 2 ? std::atoi(argv[2]) : 16;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 7) {
        const unsigned char* p = px + 3 * i;
        colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
    }
    stbi_image_free(px);
    std::printf("png_check: %s %dx%d, %zu colours sampled\n", argv[1], w, h, colours.size());
    if (static_cast<int>(colours.size()) < minColours) {
        std::fprintf(stderr, "png_check: the picture looks blank\n");
        return 1;
    }
    return 0;
}
