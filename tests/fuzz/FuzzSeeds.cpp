// fuzz-seeds DATA_DIR CORPUS_DIR: sorts the data tool's output (the game folder lumivane-data wrote into
// DATA_DIR) into one seed folder per fuzz target under CORPUS_DIR. Archive entries go by their extension;
// the targets whose input carries leading parameters get them put in front (the music list record of a piece,
// the frame count of a companion's mesh, the set of a motion file, the kind and level of a stat file). The
// formats the data tool has no files of get seeds made from its files by the formats' own writers: PIC and
// PNG pictures from its BMP pictures, a save of a new game, the settings of a first start; the record targets
// also get the inputs of their small game with numbers at the edges of their fields.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageLoader.h"
#include "engine/assets/PicFile.h"
#include "engine/assets/PngFile.h"
#include "engine/assets/SxFile.h"
#include "game/SystemConfig.h"
#include "game/data/SaveRecord.h"
#include "platform/ByteIO.h"
#include "sound/StreamList.h"
#include "tests/fuzz/FuzzGame.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

fs::path corpus;
std::map<std::string, int> written;  // seeds per target
constexpr int kMostPerTarget = 48;    // enough variety; more only slows every run's first pass

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Seed(const std::string& target, const Bytes& bytes) {
    int& count = written[target];
    if (count >= kMostPerTarget) return;
    const fs::path dir = corpus / target;
    fs::create_directories(dir);
    std::ofstream out(dir / ("seed" + std::to_string(count++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Prefixed(std::initializer_list<uint8_t> head, const Bytes& bytes) {
    Bytes out(head);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes U32(uint32_t v) {
    Bytes out(4);
    platform::StoreU32(out.data(), v);
    return out;
}

std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// The BMP picture again as PIC and PNG (top row first for the writers).
void ConvertPicture(const Bytes& bmp) {
    kovolib::ImagePtr image(kovolib::ImageLoader::Decode("x.bmp", bmp.data(), bmp.size(), nullptr, nullptr));
    if (!image || !image->pixels || image->width > 256 || image->height > 256) return;
    const size_t row = static_cast<size_t>(image->width) * 4;
    Bytes rgba(row * image->height);
    for (int32_t y = 0; y < image->height; ++y)
        std::copy_n(image->pixels + (image->height - 1 - y) * row, row, rgba.data() + y * row);
    Seed("image_pic", kovolib::WritePic(rgba.data(), image->width, image->height, true));
    Seed("image_png", kovolib::WritePngRgba(rgba.data(), image->width, image->height, written["image_png"] % 2 == 0));
}

void SortEntry(const std::string& name, const Bytes& bytes, const std::map<std::string, Bytes>& entries) {
    const std::string ext = Extension(name);
    if (ext == "bmp") {
        Seed("image_bmp", bytes);
        if (written["image_pic"] < kMostPerTarget) ConvertPicture(bytes);
    } else if (ext == "tga") {
        Seed("image_tga", bytes);
    } else if (ext == "sx") {
        Seed("sx_mesh", bytes);
    } else if (ext == "sxa") {
        // The companion is read for the frame count of its mesh (the name without the "a").
        const auto mesh = entries.find(name.substr(0, name.size() - 1));
        std::vector<kovolib::SxPartView> parts;
        std::string error;
        if (mesh != entries.end() && kovolib::ParseSx(mesh->second.data(), mesh->second.size(), &parts, &error)) {
            Bytes seed = U32(parts[0].matrixCount);
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            Seed("sx_companion", seed);
        }
    } else if (ext == "fxb") {
        Seed("effect_text", bytes);
    } else if (ext == "bmb") {
        Seed("bmb", bytes);
    } else if (ext == "m3r") {
        Seed("m3r", bytes);
    } else if (ext == "wav" || ext == "ogg") {
        Seed("sound_effect", bytes);
    } else if (ext == "cfg") {
        Seed("cfg", bytes);
    } else if (ext == "bdat" || ext == "pdat" || ext == "edat") {
        Seed("motion", Prefixed({static_cast<uint8_t>(ext == "bdat" ? 0 : ext == "pdat" ? 1 : 2)}, bytes));
    } else if (ext == "pst" || ext == "est" || ext == "nst") {
        const uint8_t kind = ext == "pst" ? 0 : ext == "est" ? 1 : 2;
        for (uint8_t level : {1, 3, 9}) Seed("stat", Prefixed({kind, level, 0, 0, 0}, bytes));
    } else if (ext == "wep") {
        Seed("weapon_items", bytes);
    } else if (ext == "use") {
        Seed("use_items", bytes);
    } else if (ext == "eqp") {
        Seed("equipment_items", bytes);
    } else if (ext == "key") {
        Seed("key_items", bytes);
    } else if (ext == "txt" && name.rfind("event/", 0) == 0) {
        Seed("event_text", bytes);
    } else if (ext == "lua" || ext == "luab") {
        Seed("script", bytes);
    } else if (ext == "shp") {
        Seed("shop_list", bytes);
    } else if (ext == "stg") {
        Seed("skate_stage", bytes);
    } else if (name.size() >= 8 && name.compare(name.size() - 8, 8, "_env.dat") == 0) {
        Seed("battle_env", bytes);
    }
}

void SortArchive(const fs::path& path) {
    const Bytes archive = ReadFile(path);
    if (archive.size() <= 256 * 1024) Seed("archive", archive);
    std::vector<kovolib::ArchiveRecord> records;
    std::string error;
    if (!kovolib::ParseArchive(archive.data(), archive.size(), &records, &error)) {
        std::fprintf(stderr, "fuzz-seeds: %s: %s\n", path.c_str(), error.c_str());
        return;
    }
    std::map<std::string, Bytes> entries;
    for (const auto& r : records)
        entries[r.name] = Bytes(archive.begin() + r.offset, archive.begin() + r.offset + r.size);
    // A small archive of the first few entries, so the archive target also starts from a quick one.
    kovolib::ArchiveWriter small;
    for (auto it = entries.begin(); it != entries.end() && small.count() < 3; ++it)
        if (it->second.size() < 4096) small.Add(it->first, it->second);
    if (small.count()) Seed("archive", small.Build());
    for (const auto& [name, bytes] : entries) SortEntry(name, bytes, entries);
}

// stream.dat, and each piece as its record followed by its file.
void SortMusic(const fs::path& folder) {
    const Bytes list = ReadFile(folder / "stream.dat");
    Seed("stream_list", list);
    std::vector<Qel::StreamRecord> records;
    if (!Qel::ParseStreamList(list.data(), list.size(), "", &records)) return;
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t at = 12 + i * Qel::kStreamRecordSize;
        Bytes seed(list.begin() + at, list.begin() + at + Qel::kStreamRecordSize);
        const Bytes file = ReadFile(folder / records[i].fileName);
        if (file.empty() || file.size() > 64 * 1024) continue;
        seed.insert(seed.end(), file.begin(), file.end());
        Seed("music", seed);
    }
}

void WriterSeeds() {
    palvo::SaveRecord save;
    save.playTime = 754.25;
    save.members = {1, 2};
    save.partySlots[0] = 1;
    save.partySlots[1] = 2;
    save.money = 300;
    save.mapNo = 2;
    save.area = 5;
    save.position = kovolib::Vec3(10.0f, 0.0f, -4.0f);
    save.items = {{910, 1, 1}, {1110, 5, 5}, {1310, 1, 1}};
    Seed("save", palvo::WriteSaveFile(save));
    // Numbers no game writes, where a float or a double is read: the reader must refuse each.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const kovolib::Vec3& p : {kovolib::Vec3(nan, 0.0f, 0.0f), kovolib::Vec3(0.0f, inf, 0.0f),
                                   kovolib::Vec3(0.0f, 0.0f, -1e38f)}) {
        palvo::SaveRecord odd = save;
        odd.position = p;
        Seed("save", palvo::WriteSaveFile(odd));
    }
    for (const double seconds : {1e300, -5.0, static_cast<double>(nan)}) {
        palvo::SaveRecord odd = save;
        odd.playTime = seconds;
        Seed("save", palvo::WriteSaveFile(odd));
    }
    save.area = 0;  // saved on the world map
    save.items.clear();
    Seed("save", palvo::WriteSaveFile(save));

    // Scripts that go on without end, in the ways a loop can hide, and one that grows without end: the bound of
    // a script call stops each.
    for (const char* script :
         {"while true do end", "while true do pcall(function() while true do end end) end",
          "local co = coroutine.wrap(function() while true do coroutine.yield() end end) while true do co() end",
          "local function f() return f() end f()", "local t = {} while true do t[#t + 1] = {} end",
          "DoFIleBuffer('data/event/event_fuzz.luab')", "SetPlayerPos(true, 0/0, -1e38) SetTreasure(1, 1, 1e300, 0, 0)",
          "function EventCheck() while true do end end"})
        Seed("script", Bytes(script, script + std::strlen(script)));
    for (const fuzz::ShapeSeed& shape : fuzz::RecordShapeSeeds()) Seed(shape.target, shape.bytes);

    int32_t codes[palvo::kAssignableKeys];
    for (int i = 0; i < palvo::kAssignableKeys; ++i) codes[i] = palvo::SystemConfig::kDefaultPadTable[i].code;
    Seed("settings", palvo::WriteSettingsFile(codes, palvo::SettingsOptions{}));
    Seed("settings", palvo::WriteSettingsFile(codes, palvo::SettingsOptions{80, 20, 1, 1, 1}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const fs::path data(argv[1]);
    corpus = argv[2];
    fs::remove_all(corpus);
    std::vector<fs::path> archives;
    for (const auto& e : fs::directory_iterator(data / "data"))
        if (e.path().extension() == ".dat") archives.push_back(e.path());
    std::sort(archives.begin(), archives.end());
    for (const fs::path& a : archives) SortArchive(a);
    SortMusic(data / "stream_data");
    WriterSeeds();
    for (const auto& [target, count] : written) std::printf("%-16s %d seeds\n", target.c_str(), count);
    return 0;
}
