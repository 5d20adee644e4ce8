#include "app/automation/AutoMethods.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace Xeb
{
namespace
{

template <class T> constexpr char Code()
{
    if constexpr (std::is_same_v<T, std::int16_t>)
        return 'n';
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return 'i';
    else if constexpr (std::is_same_v<T, double>)
        return 'd';
    else
    {
        static_assert(std::is_same_v<T, std::string>);
        return 's';
    }
}

// The value type behind a parameter: pointers are results, the rest arguments.
template <class A> using Stored = std::remove_cvref_t<std::remove_pointer_t<A>>;
template <class A> constexpr bool IsOut = std::is_pointer_v<A>;

template <class A> decltype(auto) Pass(Stored<A>& v)
{
    if constexpr (IsOut<A>)
        return &v;
    else
        return static_cast<const Stored<A>&>(v);
}

template <class... A, std::size_t... I>
AutoResult Invoke(CXebAuto& o, AutoResult (CXebAuto::*fn)(A...), const std::vector<AutoValue>& in,
                  std::vector<AutoValue>& out, std::index_sequence<I...>)
{
    constexpr std::size_t nIn = ((IsOut<A> ? 0u : 1u) + ... + 0u);
    if (in.size() != nIn)
        return AutoResult::Failure("expected " + std::to_string(nIn) + " arguments, got " +
                                   std::to_string(in.size()));
    std::tuple<Stored<A>...> values;
    std::size_t k = 0;
    bool typesOk = true;
    [[maybe_unused]] auto take = [&](auto& slot, auto isOut)
    {
        if constexpr (!decltype(isOut)::value)
        {
            using T = std::remove_cvref_t<decltype(slot)>;
            if (const T* v = std::get_if<T>(&in[k]))
                slot = *v;
            else
                typesOk = false;
            ++k;
        }
    };
    (take(std::get<I>(values), std::bool_constant<IsOut<A>>{}), ...);
    if (!typesOk) return AutoResult::Failure("argument of the wrong type");
    AutoResult r = (o.*fn)(Pass<A>(std::get<I>(values))...);
    out.clear();
    [[maybe_unused]] auto give = [&](auto& slot, auto isOut)
    {
        if constexpr (decltype(isOut)::value) out.emplace_back(slot);
    };
    (give(std::get<I>(values), std::bool_constant<IsOut<A>>{}), ...);
    return r;
}

template <class... A> AutoMethod Bind(const char* name, AutoResult (CXebAuto::*fn)(A...))
{
    AutoMethod m;
    m.name = name;
    ((IsOut<A> ? m.out : m.in).push_back(Code<Stored<A>>()), ...);
    m.call = [fn](CXebAuto& o, const std::vector<AutoValue>& in, std::vector<AutoValue>& out)
    { return Invoke(o, fn, in, out, std::index_sequence_for<A...>{}); };
    return m;
}

} // namespace

const std::vector<AutoMethod>& AutoMethods()
{
    static const std::vector<AutoMethod> methods = {
        Bind("Add", &CXebAuto::Add),
        Bind("Subtract", &CXebAuto::Subtract),
        Bind("Multiply", &CXebAuto::Multiply),
        Bind("Divide", &CXebAuto::Divide),
        Bind("New", &CXebAuto::New),
        Bind("Open", &CXebAuto::Open),
        Bind("Save", &CXebAuto::Save),
        Bind("SaveAs", &CXebAuto::SaveAs),
        Bind("Close", &CXebAuto::Close),
        Bind("DeleteResults", &CXebAuto::DeleteResults),
        Bind("Show", &CXebAuto::Show),
        Bind("UpdateViews", &CXebAuto::UpdateViews),
        Bind("Analyse", &CXebAuto::Analyse),
        Bind("SetJobNumber", &CXebAuto::SetJobNumber),
        Bind("SetJobTitle", &CXebAuto::SetJobTitle),
        Bind("SetInitials", &CXebAuto::SetInitials),
        Bind("SetSubTitle", &CXebAuto::SetSubTitle),
        Bind("SetCalcHeading", &CXebAuto::SetCalcHeading),
        Bind("SetNotes", &CXebAuto::SetNotes),
        Bind("SetSoilModel", &CXebAuto::SetSoilModel),
        Bind("SetSoilEFactor", &CXebAuto::SetSoilEFactor),
        Bind("SetIncrementType", &CXebAuto::SetIncrementType),
        Bind("SetNumIncrements", &CXebAuto::SetNumIncrements),
        Bind("SetAnalysisType", &CXebAuto::SetAnalysisType),
        Bind("GetNumIncrements", &CXebAuto::GetNumIncrements),
        Bind("DeleteAllNodes", &CXebAuto::DeleteAllNodes),
        Bind("SetPileToeLevel", &CXebAuto::SetPileToeLevel),
        Bind("GetPileToeLevel", &CXebAuto::GetPileToeLevel),
        Bind("SetMaxIterations", &CXebAuto::SetMaxIterations),
        Bind("SetDisplacementTolerance", &CXebAuto::SetDisplacementTolerance),
        Bind("SetPressureTolerance", &CXebAuto::SetPressureTolerance),
        Bind("SetDampingCoefficient", &CXebAuto::SetDampingCoefficient),
        Bind("SetMaxIncrementalDisplacement", &CXebAuto::SetMaxIncrementalDisplacement),
        Bind("GetNumNodes", &CXebAuto::GetNumNodes),
        Bind("GetNodeLevel", &CXebAuto::GetNodeLevel),
        Bind("AddNode", &CXebAuto::AddNode),
        Bind("SetNodeSection", &CXebAuto::SetNodeSection),
        Bind("DeleteNode", &CXebAuto::DeleteNode),
        Bind("GetNodeWidth", &CXebAuto::GetNodeWidth),
        Bind("GetNodeEI", &CXebAuto::GetNodeEI),
        Bind("GetNumLoads", &CXebAuto::GetNumLoads),
        Bind("AddNodeLoad", &CXebAuto::AddNodeLoad),
        Bind("AddNodeLoadWithType", &CXebAuto::AddNodeLoadWithType),
        Bind("SetNodeLoad", &CXebAuto::SetNodeLoad),
        Bind("DeleteLoad", &CXebAuto::DeleteLoad),
        Bind("DeleteAllLoads", &CXebAuto::DeleteAllLoads),
        Bind("GetNumSections", &CXebAuto::GetNumSections),
        Bind("SetSection", &CXebAuto::SetSection),
        Bind("Reserved", &CXebAuto::Reserved),
        Bind("DeleteAllSections", &CXebAuto::DeleteAllSections),
        Bind("GetNumSoils", &CXebAuto::GetNumSoils),
        Bind("GetSoilTopLevel", &CXebAuto::GetSoilTopLevel),
        Bind("SetSoilAtNode", &CXebAuto::SetSoilAtNode),
        Bind("SetSoilE", &CXebAuto::SetSoilE),
        Bind("SetSoilCohesion", &CXebAuto::SetSoilCohesion),
        Bind("SetSoilFrictionAngle", &CXebAuto::SetSoilFrictionAngle),
        Bind("SetSoilCohesionGradient", &CXebAuto::SetSoilCohesionGradient),
        Bind("DeleteSoil", &CXebAuto::DeleteSoil),
        Bind("DeleteAllSoils", &CXebAuto::DeleteAllSoils),
        Bind("AddPYCurve", &CXebAuto::AddPYCurve),
        Bind("SetPYCurve", &CXebAuto::SetPYCurve),
        Bind("DeleteAllPYCurves", &CXebAuto::DeleteAllPYCurves),
        Bind("GetNumWaterPoints", &CXebAuto::GetNumWaterPoints),
        Bind("SetWaterPoint", &CXebAuto::SetWaterPoint),
        Bind("GetWaterPressureAtLevel", &CXebAuto::GetWaterPressureAtLevel),
        Bind("GetWaterPressureAtNode", &CXebAuto::GetWaterPressureAtNode),
        Bind("DeleteWaterPoint", &CXebAuto::DeleteWaterPoint),
        Bind("DeleteAllWaterPoints", &CXebAuto::DeleteAllWaterPoints),
        Bind("GetMaxDeflection", &CXebAuto::GetMaxDeflection),
        Bind("GetNodeDeflection", &CXebAuto::GetNodeDeflection),
        Bind("GetNodeRotation", &CXebAuto::GetNodeRotation),
        Bind("GetNodeShear", &CXebAuto::GetNodeShear),
        Bind("GetNodeMoment", &CXebAuto::GetNodeMoment),
        Bind("GetMaxMoment", &CXebAuto::GetMaxMoment),
        Bind("GetMaxShear", &CXebAuto::GetMaxShear),
        Bind("GetNodePressure", &CXebAuto::GetNodePressure),
        Bind("ImportData", &CXebAuto::ImportData),
        Bind("ExportTextOutput", &CXebAuto::ExportTextOutput),
        Bind("ExportTabularOutput", &CXebAuto::ExportTabularOutput),
        Bind("ExportResultCurve", &CXebAuto::ExportResultCurve),
        Bind("ExportPushoverCurve", &CXebAuto::ExportPushoverCurve),
        Bind("ExportPYCurve", &CXebAuto::ExportPYCurve),
        Bind("ExportOutputSelection", &CXebAuto::ExportOutputSelection),
        Bind("ExportGraphicalOutput", &CXebAuto::ExportGraphicalOutput),
        Bind("SetSoilKq", &CXebAuto::SetSoilKq),
        Bind("SetSoilKc", &CXebAuto::SetSoilKc),
        Bind("AddRestraintAtNode", &CXebAuto::AddRestraintAtNode),
        Bind("SetRestraintAtNode", &CXebAuto::SetRestraintAtNode),
        Bind("DeleteRestraint", &CXebAuto::DeleteRestraint),
        Bind("GetNumRestraints", &CXebAuto::GetNumRestraints),
        Bind("GetNumModificationFactors", &CXebAuto::GetNumModificationFactors),
        Bind("AddModificationFactor", &CXebAuto::AddModificationFactor),
        Bind("GetModificationFactor", &CXebAuto::GetModificationFactor),
        Bind("DeleteModificationFactor", &CXebAuto::DeleteModificationFactor),
        Bind("SetModificationFactor", &CXebAuto::SetModificationFactor),
        Bind("GetMaxMomentNode", &CXebAuto::GetMaxMomentNode),
        Bind("GetMaxShearNode", &CXebAuto::GetMaxShearNode),
        Bind("GetMaxDeflectionNode", &CXebAuto::GetMaxDeflectionNode),
        Bind("GetMaxRotationNode", &CXebAuto::GetMaxRotationNode),
        Bind("GetMaxMomentLevel", &CXebAuto::GetMaxMomentLevel),
        Bind("GetMaxShearLevel", &CXebAuto::GetMaxShearLevel),
        Bind("GetMaxDeflectionLevel", &CXebAuto::GetMaxDeflectionLevel),
        Bind("GetMaxRotationLevel", &CXebAuto::GetMaxRotationLevel),
        Bind("AddLoadAtLevel", &CXebAuto::AddLoadAtLevel),
        Bind("SetLoadAtLevel", &CXebAuto::SetLoadAtLevel),
        Bind("AddRestraintAtLevel", &CXebAuto::AddRestraintAtLevel),
        Bind("SetRestraintStiffness", &CXebAuto::SetRestraintStiffness),
        Bind("AddSoilLayer", &CXebAuto::AddSoilLayer),
        Bind("SetSoilLayer", &CXebAuto::SetSoilLayer),
        Bind("AddPilePropertyLevel", &CXebAuto::AddPilePropertyLevel),
        Bind("SetPilePropertyLevel", &CXebAuto::SetPilePropertyLevel),
        Bind("DeletePilePropertyLevel", &CXebAuto::DeletePilePropertyLevel),
        Bind("DeleteAllPilePropertyLevels", &CXebAuto::DeleteAllPilePropertyLevels),
        Bind("SetLengthUnit", &CXebAuto::SetLengthUnit),
        Bind("SetDisplacementUnit", &CXebAuto::SetDisplacementUnit),
        Bind("SetStressUnit", &CXebAuto::SetStressUnit),
        Bind("SetForceUnit", &CXebAuto::SetForceUnit),
        Bind("GetLengthUnit", &CXebAuto::GetLengthUnit),
        Bind("GetDisplacementUnit", &CXebAuto::GetDisplacementUnit),
        Bind("GetStressUnit", &CXebAuto::GetStressUnit),
        Bind("GetForceUnit", &CXebAuto::GetForceUnit),
        Bind("GenerateNodes", &CXebAuto::GenerateNodes)};
    return methods;
}

const AutoMethod* FindAutoMethod(const std::string& name)
{
    for (const AutoMethod& m : AutoMethods())
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace Xeb
