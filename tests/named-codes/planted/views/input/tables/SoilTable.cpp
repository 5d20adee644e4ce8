int OpenColumns(int type)
{
    switch (type)
    {
    case 3:
        return 1;
    default:
        return 0;
    }
}
