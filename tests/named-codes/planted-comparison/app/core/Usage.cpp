bool Drained(const Soil& s)
{
    return s.m_nDrained.Value() == 1;
}
