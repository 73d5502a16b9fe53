// The stored values as data.
#include "settings/storetable.h"

#include "platform/numbers.h"

namespace {

std::vector<StoreValue> buildTable()
{
    using K = StoreKind;
    using S = StoreScreen;
    // The order is the main values, then the left and right surface values, then the three single
    // values of the other screens.
    std::vector<StoreValue> t;
    auto main = [&](const char* name, K kind) {
        // Text fields get the "Ed_" prefix on the field name, so "LensSize" becomes "Ed_LensSize".
        const std::string field = (kind == K::Text ? "Ed_" : "") + std::string(name);
        t.push_back({name, S::Main, field, kind});
    };
    main("LensSize", K::Text);
    main("Yukoukei", K::Text);
    main("LensSeido", K::Text);
    t.push_back({"LensForm", S::Main, "RG_LensForm", K::Selection});
    t.push_back({"RgLensLeft", S::Main, "Rg_LensLeft", K::Selection});
    t.push_back({"RgLensRight", S::Main, "Rg_LensRight", K::Selection});
    for (const char* name : {"Thickness", "ThicknessSeido", "Koujiku", "LeftAsu", "LeftKuse", "LeftNt", "LeftPV",
                             "RightAsu", "RightKuse", "RightNt", "RightPV"})
        main(name, K::Text);

    for (const auto& [screen, side] : {std::pair{S::Left, std::string("Left")}, std::pair{S::Right, std::string("Right")}}) {
        const std::string prefix = side + "_Frm->";
        t.push_back({prefix + side + "Radius", screen, "Ed_" + side + "Radius", K::Text});
        t.push_back({prefix + side + "K", screen, "Ed_" + side + "K", K::Text});
        t.push_back({prefix + "Rg" + side + "Hosei", screen, "Rg_" + side + "Hosei", K::Selection});
        for (const char* letter : {"A", "E"})
            for (int i = 1; i <= 20; ++i) {
                // For the left side, letter A and i = 3, this yields the name "Left_Frm->LeftA3"
                // and the field "Ed_LeftA3". These are the object names buildLayout gives that
                // field.
                const std::string term = side + letter + std::to_string(i);
                t.push_back({prefix + term, screen, "Ed_" + term, K::Text});
            }
    }
    t.push_back({std::string(MagnificationValue), S::Zumen, "Ed_Bairitu", K::Text});
    t.push_back({"Graph_Frm->KouguHankei", S::Graph, "Ed_KouguHankei", K::Text});
    t.push_back({"Hantei_Frm->Yoyuu", S::Hantei, "Ed_Yoyuu", K::Text});
    return t;
}

} // namespace

const std::vector<StoreValue>& StoreValues()
{
    // The table is built once, on the first call, and shared after that.
    static const std::vector<StoreValue> table = buildTable();
    return table;
}

std::optional<int> StoredSelection(std::string_view text)
{
    try {
        // StrToInt throws ConversionError on text that is not a whole number. So "-5" gives −1,
        // "2" gives 2, and "x" gives nothing.
        const int32_t index = StrToInt(text);
        return index < -1 ? -1 : index;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}
