int OpenColumns(SoilType type, int row)
{
    if (row == 1) return 2; // a row number, no code
    switch (type)
    {
    case SoilType::SandReese:
        return 1;
    default:
        return "case 3:" == nullptr;
    }
}
