#pragma once
// Makes one allocation of this test program fail, as a machine short of memory does:
// the n-th allocation (counted from 1) after FailAllocation(n) throws std::bad_alloc,
// once. Allocations() counts every allocation of the program.

namespace FailingAllocations
{

void FailAllocation(long n);
void Stop();
long Allocations();

} // namespace FailingAllocations
