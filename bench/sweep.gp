# Draws bench/sweep.csv: throughput against entry length, one panel per
# series, and peak memory against the longest entry.
#   gnuplot -e "csv='bench/sweep.csv'; out='bench'" bench/sweep.gp
# Colours from Okabe and Ito's set, which stays apart for readers who cannot
# tell red from green; each program has a point shape of its own as well,
# and the limits are dashed, so the lines stay apart in grey too.
set datafile separator ","
set datafile commentschars "#"
set grid xtics ytics lc rgb "#dddddd"
set logscale xy
set format y "%g"

# Length tics in bytes, KiB and MiB.
set xtics ("1 B" 1, "16 B" 16, "256 B" 256, "4 KiB" 4096, "64 KiB" 65536, \
  "1 MiB" 1048576, "16 MiB" 16777216)

programs = "tavolozza tr tr-line floor mawk wc dd"
titles = "tavolozza 'tr -s' 'stdbuf -oL tr -s' 'floor (one write an entry)' 'mawk (a field a line)' 'wc -l (reads, scans)' 'dd bs=1M (reads)'"
colours = "#000000 #E69F00 #56B4E9 #CC79A7 #009E73 #0072B2 #D55E00"
dashes = "1 1 1 1 1 2 2"
# Where two programs run alike their points fall on each other: the largest
# are drawn first, and the ones drawn over them are smaller or hollow, so
# that every point stays in sight.
shapes = "7 5 8 11 13 1 2"
sizes = "1.5 0.8 1.1 0.6 0.8 1.0 1.0"
widths = "3 2 2 2 2 2 2"

# Whether a row belongs to series s and program p, as its value or NaN.
pick(s, p, v) = (strcol(1) eq s && strcol(4) eq p) ? v : NaN

set terminal svg size 1200,640 dynamic font "sans,12" background rgb "white"
set output out."/throughput.svg"
set multiplot title "tavolozza and its peers: throughput against entry length (file bytes over wall time)" font ",14"
set xlabel "entry length (bytes, log scale)"
set ylabel "throughput (GB/s, log scale)"
set xrange [0.7:3e7]
set yrange [0.001:30]
set tmargin at screen 0.89
set bmargin at screen 0.27
unset key
do for [series in "spaced mixed"] {
  set title (series eq "spaced" ? "entries with one space after each" : "entries between runs of 1-64 bytes of the six separators")
  if (series eq "spaced") {
    set lmargin at screen 0.07
    set rmargin at screen 0.485
  } else {
    set lmargin at screen 0.565
    set rmargin at screen 0.98
  }
  plot for [i=1:words(programs)] csv using (pick(series, word(programs, i), $2)):(pick(series, word(programs, i), $6)) \
    with linespoints title word(titles, i) lc rgb word(colours, i) dt int(word(dashes, i)) \
    pt int(word(shapes, i)) ps real(word(sizes, i)) lw int(word(widths, i))
}
# The one legend, below both panels where no curve runs: drawn as a plot of
# its own across the width, with nothing but the key in sight.
set lmargin at screen 0.07
set rmargin at screen 0.98
set tmargin at screen 0.15
set bmargin at screen 0.03
unset title
unset xlabel
unset ylabel
unset grid
unset border
unset tics
set key center center horizontal maxrows 3 samplen 3 width 1 box
unset logscale
set xrange [0:1]
set yrange [0:1]
# A line above the range: only its entry in the key is drawn.
plot for [i=1:words(programs)] 2 with linespoints title word(titles, i) lc rgb word(colours, i) \
  dt int(word(dashes, i)) pt int(word(shapes, i)) ps real(word(sizes, i)) lw int(word(widths, i))
unset multiplot
set border
set tics
set logscale xy
set grid xtics ytics lc rgb "#dddddd"
set lmargin -1
set rmargin -1
set tmargin -1
set bmargin -1

set terminal svg size 760,520 dynamic font "sans,12" background rgb "white"
set output out."/memory.svg"
set title "Peak resident memory with one long entry among short ones" font ",14"
set key default
set key inside left top box opaque
# Above the curves: the entry's own size starts at the bottom left.
set xtics ("1 MiB" 1, "4 MiB" 4, "16 MiB" 16, "64 MiB" 64, "256 MiB" 256)
set xlabel "the longest entry (MiB, log scale)"
set ylabel "peak resident memory (MiB, log scale)"
set xrange [0.8:320]
set yrange [0.5:1000]
plot x title "the entry's own size" lc rgb "#999999" dt 2 lw 2, \
  csv using (pick("memory", "tavolozza", $2 / 1048576)):(pick("memory", "tavolozza", $7 / 1024)) \
    with linespoints title "tavolozza" lc rgb "#000000" pt 7 lw 3, \
  csv using (pick("memory", "tr", $2 / 1048576)):(pick("memory", "tr", $7 / 1024)) \
    with linespoints title "tr -s (holds no entry)" lc rgb "#E69F00" pt 5 lw 2
