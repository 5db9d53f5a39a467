# Real Linux parts
