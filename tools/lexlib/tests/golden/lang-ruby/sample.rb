# Sample Ruby source
require "set"
require_relative 'shapes/base'

module Shapes
  class Circle < Base
    attr_reader :radius, :name
    PI = 3.14159

    def initialize(radius = 1.5, name: "circle")
      @radius = radius
      @@count ||= 0x10 + 0b11 + 1_000
      $stderr.puts "created #{name}" if $DEBUG
    end

    def area
      return 0 if @radius.zero?
      PI * @radius ** 2
    end

    def self.unit?
      true
    end
  end
end

words = %w[alpha beta]
ratio = 10 % 3
words.each do |w|
  puts w if w =~ /^a/
  puts %i(x y)
end
half = ratio / 2
matches = words.select { |w| w.match?(/a$/i) }
case half
when 1..3 then puts :small
else puts :"big one"
end
while half > 0
  half -= 1
end
list = []
list << half
text = <<~EOS
  Indented here-document #{half}
EOS
=begin
block comment
=end
__END__
data
